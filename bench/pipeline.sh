# The benchmark pipeline, sourced by the benchmark scripts: write_pipeline_input DIR COUNT writes
# DIR/points.txt (COUNT named points spread over Gauss-Krüger zone 5: northing 5 000 000 ..
# 5 800 000, easting 5 300 000 .. 5 700 000, the same points on every run) and DIR/Datums.ini (SK-42
# Gauss-Krüger with the Helmert set EPSG:15865, and UTM on WGS 84). pipeline_options names the
# conversion of pelorin-cli. Needs bench/timing.sh sourced.
write_pipeline_input() {
  awk -v n="$2" 'BEGIN { srand(42); for (i = 1; i <= n; i++)
    printf "P%d %.3f %.3f %.3f\n", i, 5000000 + rand() * 800000, 5300000 + rand() * 400000, rand() * 500 }' \
    > "$1/points.txt"
  cat > "$1/Datums.ini" <<'INI'
[SK-42 GK]
a=6378245
f=298.3
Helmert=25 -141 -78.5 0 -0.35 -0.736 0
INI
  wgs84_utm_row UTM >> "$1/Datums.ini"
}
pipeline_options=(convert --from 1 --from-type grid --to 2 --to-type grid --to-zone 35)

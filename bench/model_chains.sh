# The chains of compare_cs2cs_models.sh, sourced by the benchmark scripts.
# write_model_data DIR BIN_DIR makes DIR the data folder of pelorin-cli: the geoid description and
# file (from the build's BIN_DIR), Debian proj-data's BETA2007.gsb, and a catalogue of four rows.
# write_model_points CHAIN FILE COUNT writes COUNT named points "P<i> latitude longitude height"
# (degrees, metres; the same points on every run) over the chain's area to FILE, and the same
# points as "longitude latitude height" for cs2cs to FILE.lonlat. geoid_options and ntv2_options
# name the conversions of pelorin-cli. Needs bench/timing.sh sourced.
write_model_data() {
  cp "$2/Geoids.ini" "$2/WW15MGH.DAC" "$1/"
  ln -s /usr/share/proj/BETA2007.gsb "$1/BETA2007.gsb"
  cat > "$1/Datums.ini" <<'INI'
[SK-42]
a=6378245
f=298.3
Helmert=25 -141 -78.5 0 -0.35 -0.736 0
KeepZ=1
INI
  {
    wgs84_utm_row "UTM EGM96" Geoid=EGM96
    printf '[DHDN BETA2007]\na=6377397.155\nf=299.1528128\nGridName=BETA2007.gsb\n'
    wgs84_utm_row UTM
  } >> "$1/Datums.ini"
}

write_model_points() {
  local south north west east
  case $1 in
    geoid) south=44 north=56 west=24 east=30 ;;
    ntv2) south=47.5 north=54.5 west=6 east=14 ;;
  esac
  awk -v n="$3" -v s="$south" -v nn="$north" -v w="$west" -v e="$east" 'BEGIN { srand(27); for (i = 1; i <= n; i++)
    printf "P%d %.9f %.9f %.3f\n", i, s + rand() * (nn - s), w + rand() * (e - w), rand() * 900 }' > "$2"
  awk '{ print $3, $2, $4 }' "$2" > "$2.lonlat"
}

geoid_options=(convert --from 1 --from-type geo --from-angle deg --to 2 --to-type grid --to-zone 35 --to-height orth
               --to-order en)
ntv2_options=(convert --from 3 --from-type geo --from-angle deg --to 4 --to-type grid --to-zone 32 --to-order en)

// Table values of the arctangent, inverse hyperbolic tangent and exponential of geodesy/trig.h,
// each the nearest long double to the exact value; printed by tools/function_tables.py (do not
// edit by hand: run it again).
#pragma once

namespace pelorin::trig_detail {

// clang-format off
// atan(k / 8), k = 0..8
inline constexpr long double kAtanOfEighths[9] = {
    0.0L,
    0xfeadd4d5617b6e33p-67L,
    0xfadbafc96406eb15p-66L,
    0xb7b0ca0f26f78474p-65L,
    0xed63382b0dda7b45p-65L,
    0x8f005d5ef7f59f9bp-64L,
    0xa4bc7d1934f70924p-64L,
    0xb8053e2bc2319e74p-64L,
    0xc90fdaa22168c235p-64L,
};
// atanh(k / 16), k = 0..12
inline constexpr long double kAtanhOfSixteenths[13] = {
    0.0L,
    0x802ac4569bad66e6p-67L,
    0x80ac48e4f577bb4dp-66L,
    0xc24c76b4c9b6dcdep-66L,
    0x82c577d408a28d39p-65L,
    0xa5895b9e0eeca7c6p-65L,
    0xc9d857710e164048p-65L,
    0xf0327064961cae35p-65L,
    0x8c9f53d5681854bbp-64L,
    0xa2f08a0d46007c0cp-64L,
    0xbbb0eeddb0acbb2dp-64L,
    0xd7dbebc0cbdf62dap-64L,
    0xf913957192d2baa3p-64L,
};
// exp(k / 8), k = -16..16 (index k + 16)
inline constexpr long double kExpOfEighths[33] = {
    0x8a95551dfc0e5cffp-66L,
    0x9d09159d1ccea624p-66L,
    0xb1f1cbf011039441p-66L,
    0xc9a336d4cf731d7cp-66L,
    0xe47c3b925ae0eb23p-66L,
    0x817431063b0161f5p-65L,
    0x92b0c1b952c27939p-65L,
    0xa638d923bd58feb0p-65L,
    0xbc5ab1b16779be35p-65L,
    0xd56ef04aed6a5a01p-65L,
    0xf1da075f7e6bf297p-65L,
    0x8906e49a4c9f3d59p-64L,
    0x9b4597e37cb04ff4p-64L,
    0xaff230af4c747554p-64L,
    0xc75f7cf564105743p-64L,
    0xe1eb51276c110c3cp-64L,
    0x8000000000000000p-63L,
    0x910b022db7ae67cep-63L,
    0xa45af1e1f40c333bp-63L,
    0xba3d289edf7b5312p-63L,
    0xd3094c70f034de4cp-63L,
    0xef22aefc071e02e5p-63L,
    0x877ceda33ee7bdeap-62L,
    0x99872c3db1593ce1p-62L,
    0xadf85458a2bb4a9bp-62L,
    0xc52245d9ac3b4390p-62L,
    0xdf61c76d87d77f2cp-62L,
    0xfd1ffa1e8757c668p-62L,
    0x8f69ff327e2a0abfp-61L,
    0xa28268a4024fecc2p-61L,
    0xb825b482dd65f570p-61L,
    0xd0aa8cdc1e60d8efp-61L,
    0xec7325c6a6ed6e62p-61L,
};
// clang-format on

}  // namespace pelorin::trig_detail

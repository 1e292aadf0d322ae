// outline_icons.cpp: names and palettes of the outline's 35 icons, as data.
//
// The pixels live in outline_icon_pixels.cpp, the registration with the toolkit in
// outline_icon_register.cpp.
#include "outline_icons.h"

namespace outline {

// clang-format off
const OutlineIcon kOutlineIcons[kIconCount] = {
  {"nVK_Outline_function",          {"BGCOLOR", "38 98 38", "51 130 51", "63 159 63", "255 255 255", "191 230 191", "64 160 64", "64 160 128"}},
  {"nVK_Outline_sub",               {"BGCOLOR", "38 98 38", "51 130 51", "63 159 63", "255 255 255", "191 230 191", "64 160 64", "0 0 0"}},
  {"nVK_Outline_function_protected",{"BGCOLOR", "232 116 1", "238 136 5", "242 153 12", "250 250 250", "252 228 190", "242 154 15", "255 255 255"}},
  {"nVK_Outline_function_private",  {"BGCOLOR", "182 11 1", "239 13 1", "254 84 75", "255 255 255", "255 203 200", "0 0 0", "0 0 0"}},
  {"nVK_Outline_sub_protected",     {"BGCOLOR", "236 138 4", "252 230 188", "244 154 12", "252 251 252", "236 118 4", "244 146 12", "244 158 28"}},
  {"nVK_Outline_sub_private",       {"BGCOLOR", "182 11 1", "239 13 1", "254 84 75", "255 255 255", "255 203 200", "0 0 0", "0 0 0"}},
  {"nVK_Outline_variable_array",    {"BGCOLOR", "127 159 95", "63 127 63", "159 191 95", "63 95 63", "0 0 0", "0 0 0", "0 0 0"}},
  {"nVK_Outline_variable",          {"BGCOLOR", "4 130 76", "110 177 127", "152 194 144", "74 160 108", "36 146 92", "132 188 132", "172 210 156"}},
  {"nVK_Outline_ctor",              {"BGCOLOR", "38 65 96", "50 86 128", "63 105 157", "189 208 228", "255 255 255", "63 106 158", "0 0 0"}},
  {"nVK_Outline_dtor",              {"BGCOLOR", "118 19 12", "159 20 15", "196 33 21", "255 255 255", "244 169 168", "0 0 0", "0 0 0"}},
  {"nVK_Outline_class",             {"BGCOLOR", "60 158 63", "188 190 156", "124 190 108", "252 254 252", "60 94 60", "197 222 188", "60 126 92"}},
  {"nVK_Outline_struct",            {"255 255 255", "52 170 194", "64 130 190", "156 170 204", "59 86 158", "156 214 204", "BGCOLOR", "100 170 201"}},
  {"nVK_Outline_property",          {"BGCOLOR", "84 38 95", "112 49 127", "139 63 156", "255 255 255", "218 188 227", "138 63 157", "0 0 0"}},
  {"nVK_Outline_property_var",      {"BGCOLOR", "94 63 70", "206 206 206", "201 173 180", "224 207 211", "126 63 77", "190 94 181", "158 95 141"}},
  {"nVK_Outline_operator",          {"BGCOLOR", "231 166 1", "237 187 5", "241 203 12", "249 249 249", "251 241 189", "241 204 14", "0 0 0"}},
  {"nVK_Outline_variable_protected",{"BGCOLOR", "203 115 0", "231 151 1", "241 188 12", "0 0 0", "0 0 0", "0 0 0", "0 0 0"}},
  {"nVK_Outline_variable_array_protected", {"BGCOLOR", "231 151 1", "203 115 0", "241 188 12", "0 0 0", "0 0 0", "0 0 0", "0 0 0"}},
  {"nVK_Outline_variable_array_private",   {"BGCOLOR", "204 26 44", "228 98 100", "204 68 60", "238 141 136", "244 78 92", "244 118 132", "204 46 52"}},
  {"nVK_Outline_variable_private",  {"BGCOLOR", "204 27 44", "228 98 100", "204 68 60", "238 141 136", "244 78 92", "244 118 132", "204 46 52"}},
  {"nVK_Outline_enummember",        {"142 92 36", "190 161 129", "147 99 45", "158 115 67", "BGCOLOR", "0 0 0", "0 0 0", "0 0 0"}},
  {"nVK_Outline_enum",              {"BGCOLOR", "174 136 94", "227 209 194", "200 177 153", "148 97 47", "252 254 252", "161 119 76", "185 155 119"}},
  {"nVK_Outline_alias",             {"BGCOLOR", "0 128 192", "192 220 192", "128 128 0", "0 0 128", "128 0 128", "0 128 128", "128 0 0"}},
  {"nVK_Outline_union",             {"BGCOLOR", "124 126 44", "188 190 92", "156 158 92", "212 214 172", "212 214 124", "172 170 124", "172 170 84"}},
  {"nVK_Outline_namespace",         {"BGCOLOR", "252 170 104", "246 214 111", "4 2 4", "204 170 106", "52 42 58", "52 86 73", "252 214 204"}},
  {"nVK_Outline_macro",             {"BGCOLOR", "88 88 88", "121 121 121", "215 215 215", "255 255 255", "0 0 0", "0 0 0", "0 0 0"}},
  {"nVK_Outline_scope",             {"BGCOLOR", "255 0 0", "0 0 0", "0 0 0", "0 0 0", "0 0 0", "0 0 0", "0 0 0"}},
  {"nVK_Outline_define_fun",        {"BGCOLOR", "61 61 61", "121 121 121", "180 180 180", "255 255 255", "215 215 215", "0 0 0", "0 0 0"}},
  {"nVK_Outline_define_var",        {"BGCOLOR", "123 123 123", "193 193 193", "90 90 90", "170 170 170", "0 0 0", "0 0 0", "0 0 0"}},
  {"nVK_Outline_with",              {"BGCOLOR", "108 130 244", "209 207 252", "178 178 252", "92 110 244", "245 241 252", "148 145 249", "118 112 244"}},
  {"nVK_Outline_openfile",          {"84 109 146", "193 201 210", "158 101 35", "252 226 158", "181 122 47", "246 208 130", "130 145 166", "BGCOLOR"}},
  {"nVK_Outline",                   {"20 86 140", "148 210 244", "204 238 252", "180 224 252", "BGCOLOR", "20 106 172", "228 246 252", "196 234 252"}},
  {"nVK_Outline_p",                 {"BGCOLOR", "0 128 192", "0 0 0", "0 0 0", "0 0 0", "0 0 0", "0 0 0", "0 0 0"}},
  {"nVK_Outline_r",                 {"BGCOLOR", "0 136 0", "0 0 0", "0 0 0", "0 0 0", "0 0 0", "0 0 0", "0 0 0"}},
  {"nVK_Outline_pr",                {"BGCOLOR", "0 128 192", "0 136 0", "0 0 0", "0 0 0", "0 0 0", "0 0 0", "0 0 0"}},
  {"nVK_Outline_nopr",              {"BGCOLOR", "184 184 184", "0 0 0", "0 0 0", "0 0 0", "0 0 0", "0 0 0", "0 0 0"}},
};
// clang-format on

void iconPixelBytes(int index, unsigned char* bytes) {
  // The caller must pass an index from 0 to kIconCount - 1 and a buffer with room for kIconSide *
  // kIconSide = 256 bytes; registerOutlineIcons meets both with its loop bound and its local
  // array. That array is reused for each icon, so these loops have to write all 256 bytes: a
  // position left out would keep the pixel of the icon before it.
  for (int y = 0; y < kIconSide; ++y) {
    // Each row must hold at least kIconSide characters, since x runs to 15 without looking for the
    // end of the string. In a shorter row the terminating zero would be taken for a pixel, giving
    // 0 - 48 = -48, stored as 208, far outside the eight palette entries, and later reads would
    // run past the string.
    for (int x = 0; x < kIconSide; ++x) {
      // Subtracting '0' turns the digit character into its number, so '6' (54) becomes 54 - 48 =
      // 6, and that number picks the attribute "6" which registerOutlineIcons sets on the image.
      // What the digit looks like depends on the icon's own palette: 6 is "BGCOLOR" for
      // nVK_Outline_struct but "64 160 64" for nVK_Outline_sub. Pixels and palette are matched by
      // index alone, so an icon inserted or moved in one table needs the same change in the other,
      // or it is drawn in another icon's colours. The target offset is row-major with no padding:
      // y = 2, x = 5 goes to 2 * 16 + 5 = 37, and the last pixel to 255.
      bytes[y * kIconSide + x] = static_cast<unsigned char>(kIconPixels[index].rows[y][x] - '0');
    }
  }
}

}  // namespace outline

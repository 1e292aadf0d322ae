// IupImage (1 byte per pixel, palette "0".."255"), IupImageRGB and IupImageRGBA: the pixels are
// copied at creation. The palette rule: entries 0-15 fall back to a fixed 16-colour table, from
// 16 on the palette ends at the first missing or invalid entry; "BGCOLOR" is transparent.
#include <cstring>
#include <string>
#include <vector>

#include "iup_driver.h"
#include "iup_object.h"

namespace {

// Stores each image as one block of bytes and answers questions about its size, pixels and
// palette. The three constructors share iNewImage and differ just in the channel count, which
// later decides whether a palette lookup makes sense. Attribute getters and driver calls all read
// the same iImageData, which is filled once at creation. Palette entries are not held there: they
// are read from the element's attribute table at each lookup.
const unsigned ro = IUPAF_READONLY | IUPAF_NOT_MAPPED;

struct iImageData : iData {
  int width = 0, height = 0, channels = 1;
  // Holds width * height * channels bytes with no padding between rows.
  std::vector<unsigned char> pixels;
};

iImageData* idata(Ihandle* ih) {
  return iupData<iImageData>(ih);
}

const unsigned char kDefaultPalette[16][3] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

// Built once on first use; its address is also the type test in iIsImage.
const iClass* iImageClass() {
  static iClass* c = [] {
    auto* k = new iClass{"image", iChildRule::none};
    k->add(
        "WIDTH", [](Ihandle* ih, int) { return iupRingInt(idata(ih)->width); }, nullptr, nullptr,
        ro);
    k->add(
        "HEIGHT", [](Ihandle* ih, int) { return iupRingInt(idata(ih)->height); }, nullptr, nullptr,
        ro);
    k->add(
        "BPP", [](Ihandle* ih, int) { return iupRingInt(idata(ih)->channels * 8); }, nullptr,
        nullptr, ro);
    k->add(
        "CHANNELS", [](Ihandle* ih, int) { return iupRingInt(idata(ih)->channels); }, nullptr,
        nullptr, ro);
    k->add(
        "RASTERSIZE",
        [](Ihandle* ih, int) { return iupRingf("%dx%d", idata(ih)->width, idata(ih)->height); },
        nullptr, nullptr, ro);
    // Returns the raw pixel bytes, not a string: there is no terminator, and the pointer is good
    // only while the image lives.
    k->add(
        "WID", [](Ihandle* ih, int) { return reinterpret_cast<char*>(idata(ih)->pixels.data()); },
        nullptr, nullptr, ro);
    return k;
  }();
  return c;
}

Ihandle* iNewImage(int width, int height, const unsigned char* pixels, int channels) {
  Ihandle* ih = iupCreate(iImageClass());
  auto d = std::make_unique<iImageData>();
  // Negative sizes must become 0 before the casts to size_t below, which would turn them into huge
  // counts.
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  d->width = width;
  d->height = height;
  d->channels = channels;
  // Multiplied as size_t to avoid int overflow. A 640x480 RGB image takes 921600 bytes, and the
  // caller's buffer must hold that many; without a buffer the pixels stay zero.
  d->pixels.assign(size_t(width) * size_t(height) * size_t(channels), 0);
  if (pixels && !d->pixels.empty()) std::memcpy(d->pixels.data(), pixels, d->pixels.size());
  ih->data = std::move(d);
  return ih;
}

// The default argument is evaluated at the call, so iupCheck receives the name of the driver
// function that called.
bool iIsImage(Ihandle* ih, const char* where = __builtin_FUNCTION()) {
  return iupCheck(ih, where) && ih->cls == iImageClass();
}

}  // namespace

Ihandle* IupImage(int width, int height, const unsigned char* pixels) {
  return iNewImage(width, height, pixels, 1);
}

Ihandle* IupImageRGB(int width, int height, const unsigned char* pixels) {
  return iNewImage(width, height, pixels, 3);
}

Ihandle* IupImageRGBA(int width, int height, const unsigned char* pixels) {
  return iNewImage(width, height, pixels, 4);
}

// ---- Driver ----

const unsigned char* IupDriverImagePixels(Ihandle* image) {
  if (!iIsImage(image)) return nullptr;
  return idata(image)->pixels.data();
}

// Returns 0 and leaves the outputs untouched when there is no such colour.
int IupDriverImageColor(Ihandle* image, int index, unsigned char* r, unsigned char* g,
                        unsigned char* b, unsigned char* a) {
  if (!iIsImage(image) || index < 0 || index > 255 || idata(image)->channels != 1) return 0;
  unsigned char cr = 0, cg = 0, cb = 0, ca = 255;
  // Starts at 0 because an earlier gap can end the palette: with entry 17 missing, index 20 fails
  // at i = 17 even if "20" is set. Entries before index are parsed just for validity.
  for (int i = 0; i <= index; ++i) {
    const char* v = iupTableGet(image, std::to_string(i));
    bool ok = false;
    if (v && std::strcmp(v, "BGCOLOR") == 0) {
      ok = true;
      // The colour stays 0,0,0 with alpha 0, and the call still returns 1.
      if (i == index) ca = 0;
    } else if (v) {
      unsigned char x, y, z;
      ok = iupStrToRGB(v, &x, &y, &z);
      if (ok && i == index) cr = x, cg = y, cb = z;
    }
    if (!ok) {
      if (i >= 16) return 0;  // the palette ended here
      // With "5" unset, index 5 gives 128,0,128 from the table.
      if (i == index) {
        cr = kDefaultPalette[i][0], cg = kDefaultPalette[i][1], cb = kDefaultPalette[i][2];
        ca = 255;
      }
    }
  }
  if (r) *r = cr;
  if (g) *g = cg;
  if (b) *b = cb;
  if (a) *a = ca;
  return 1;
}

// stencil_images.h: the four 16 x 16 images of the templates plug-in, drawn as pixel rules and
// registered under their handle names.
#ifndef STENCIL_STENCIL_IMAGES_H
#define STENCIL_STENCIL_IMAGES_H

#include <vector>

namespace stencil {

inline constexpr int kImageSide = 16;

// The pixels of each image, row by row from the top: 3 bytes a pixel for the RGB ones, 4 for the
// toolbar image.
std::vector<unsigned char> addImagePixels();      // "template_add": black plus on white
std::vector<unsigned char> editImagePixels();     // "template_edit": pencil, grey anti-aliasing
std::vector<unsigned char> deleteImagePixels();   // "template_del": thick black X on white
std::vector<unsigned char> toolbarImagePixels();  // "template_toolbar": three sheets, RGBA

// Creates the images and registers them, in the order add, edit, delete, toolbar.
void registerTemplateImages();

}  // namespace stencil

#endif  // STENCIL_STENCIL_IMAGES_H

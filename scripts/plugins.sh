# Sourced by the build scripts: the seven plug-in modules, in the order they are checked and
# packaged, and the cross compiler's prefix for the Windows builds.
plugins=(norvikOutline plug_stencil plug_hardcopy plug_colfill plug_squeeze_blanks plug_join_lines
         plug_strip_trail)
cross=i686-w64-mingw32

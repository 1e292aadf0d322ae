// A generator of realistic FreeBASIC source for the outline benchmarks: modules with every
// construct the outline reads (types with members, properties, operators, constructors, enums,
// unions, namespaces, macros, defines, conditional includes, procedure pointers, procedures with
// locals), mixed with ordinary statements, comments, strings and continued lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// About `bytes` bytes of source (a little more: whole modules only), the same for the same seed.
// With crlf, every line ends in CR LF instead of LF.
std::string generateCorpus(size_t bytes, bool crlf, uint32_t seed = 1);

// A generator of realistic FreeBASIC source for the outline benchmarks: modules with every
// construct the outline reads (types with members, properties, operators, constructors, enums,
// unions, namespaces, macros, defines, conditional includes, procedure pointers, procedures with
// locals), mixed with ordinary statements, comments, strings and continued lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// About `bytes` bytes of source (a little more: whole modules only), the same for the same seed.
// With crlf, every line ends in CR LF instead of LF.
std::string generateCorpus(size_t bytes, bool crlf, uint32_t seed = 1);

// Code as projects have it (the second corpus): mostly procedure bodies of ordinary
// statements, with some types, enumerations, constants and declarations between them. Fitted
// to a compiler's tree by outline_corpus --stats: about 36 bytes a line, one line in eleven a
// comment and one in eight blank, 0.16 tokens a byte; of 1,000 tokens about 300 keywords, 30
// numbers and 8 strings; words of every length, one in sixteen of 17 letters or more. One file
// of about `bytes` bytes, the same for the same seed.
std::string generateRealisticFile(size_t bytes, uint32_t seed);

// The sizes of the files of a project of `files` files, as real trees spread them: a
// log-normal spread around a median of about 900 bytes (one in ten above 8 KB, one in a hundred
// above 70 KB), from 200 bytes, and one file in 3,000 of megabytes.
std::vector<size_t> realisticFileSizes(size_t files, uint32_t seed);

// captions.h: caption lookup in the host's caption configurations, and the label made of one.
//
// Captions belong to the configuration: use them at once and set them on elements with
// IupSetStrAttribute (a copy), never with IupSetAttribute, which would keep the pointer.
#ifndef FRAME_CAPTIONS_H
#define FRAME_CAPTIONS_H

#include <iup.h>

namespace frame {

// Longest "group.key" that the configuration can take: IupConfig builds it in a 99-byte buffer.
inline constexpr unsigned kCaptionNameLimit = 98;

// The caption of `key` in pluginCaptions under languageGroup, or null when the key is missing,
// hostRecord or its configuration is null, the group is unterminated, or group + "." + key would
// exceed kCaptionNameLimit bytes.
const char* lookupCaption(const char* key);

// The same lookup in the host's own captions (hostCaptions: "optionbtnok", "optionbtncancel").
const char* lookupHostCaption(const char* key);

// lookupCaption with a missing caption as "": for concatenations and comparisons.
const char* captionOrEmpty(const char* key);

// lookupCaption with a missing caption as fallback: for the captions that a host's caption file
// of an older release lacks.
const char* captionOr(const char* key, const char* fallback);

// A new IupLabel whose "TITLE" is a copy of the caption of `captionKey` (none when missing).
Ihandle* makeLabel(const char* captionKey);

}  // namespace frame

#endif  // FRAME_CAPTIONS_H

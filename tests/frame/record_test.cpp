// record_test.cpp: the host record's field reads at the table's offsets, the editor array's
// bounds, the language group's terminator, and string records with their ownership rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "host_fields.h"
#include "string_record.h"

namespace {

using frame::HostField;
using frame::HostRecord;

// A zeroed record of the host's size, as raw bytes.
class RawRecord {
 public:
  RawRecord() : bytes_(frame::kHostRecordSize, 0) {}
  HostRecord* get() { return reinterpret_cast<HostRecord*>(bytes_.data()); }
  unsigned char* bytes() { return bytes_.data(); }
  // Writes a pointer-sized value at a byte offset, as the host lays it out.
  void put(std::size_t offset, std::uintptr_t value) {
    std::memcpy(bytes_.data() + offset, &value, sizeof value);
  }

 private:
  std::vector<unsigned char> bytes_;
};

Ihandle* fake(std::uintptr_t value) {
  return reinterpret_cast<Ihandle*>(value);
}

// What the layout drives: every field written at once, each keeps its own value, so no two
// slots overlap, and all of them lie inside kHostRecordSize (the guard bytes after it stay).
TEST(HostFields, EveryFieldHasItsOwnSlotInsideTheRecord) {
  constexpr std::size_t kGuard = 64;
  std::vector<unsigned char> bytes(frame::kHostRecordSize + kGuard, 0xA5);
  std::memset(bytes.data(), 0, frame::kHostRecordSize);
  auto* record = reinterpret_cast<HostRecord*>(bytes.data());
  const HostField handles[] = {HostField::mainDialog,    HostField::documentTabs,
                               HostField::toolbarBox,    HostField::settingsConfig,
                               HostField::hostCaptions,  HostField::pluginCaptions,
                               HostField::menuAnchorItem};
  const std::string group(frame::kLanguageGroupCapacity - 1, 'g');
  for (std::uintptr_t i = 0; i < std::size(handles); ++i)
    frame::setHostHandle(record, handles[i], fake(~i));
  frame::setLanguageGroup(record, group.c_str());
  for (int slot = 0; slot < static_cast<int>(frame::kHostEditorSlots); ++slot)
    frame::setEditorSlot(record, slot, fake(0x10000 + static_cast<std::uintptr_t>(slot)));

  EXPECT_EQ(frame::mainDialog(record), fake(~std::uintptr_t{0}));
  EXPECT_EQ(frame::documentTabs(record), fake(~std::uintptr_t{1}));
  EXPECT_EQ(frame::toolbarBox(record), fake(~std::uintptr_t{2}));
  EXPECT_EQ(frame::settingsConfig(record), fake(~std::uintptr_t{3}));
  EXPECT_EQ(frame::hostCaptions(record), fake(~std::uintptr_t{4}));
  EXPECT_EQ(frame::pluginCaptions(record), fake(~std::uintptr_t{5}));
  EXPECT_EQ(frame::menuAnchorItem(record), fake(~std::uintptr_t{6}));
  ASSERT_NE(frame::languageGroup(record), nullptr);
  EXPECT_EQ(frame::languageGroup(record), group);
  for (int slot = 0; slot < static_cast<int>(frame::kHostEditorSlots); ++slot) {
    EXPECT_EQ(frame::editor(slot, record), fake(0x10000 + static_cast<std::uintptr_t>(slot)))
        << "editor slot " << slot;
  }
  for (std::size_t i = frame::kHostRecordSize; i < bytes.size(); ++i)
    ASSERT_EQ(bytes[i], 0xA5) << "byte " << i << " is past the record";
}

TEST(HostFields, EachAccessorReadsItsOwnSlot) {
  struct Row {
    std::size_t offset32;  // the byte offset on the 32-bit host
    Ihandle* (*read)(const HostRecord*);
  };
  const Row rows[] = {
      {4, frame::mainDialog},      {16, frame::documentTabs}, {20, frame::toolbarBox},
      {52, frame::settingsConfig}, {56, frame::hostCaptions}, {60, frame::pluginCaptions},
      {76, frame::menuAnchorItem},
  };
  RawRecord record;
  // Every slot gets a distinct value, so a reader at a wrong offset reads a wrong one.
  for (const Row& row : rows)
    record.put(row.offset32 * frame::kSlotScale, 0x1000 + row.offset32);
  for (const Row& row : rows) {
    EXPECT_EQ(row.read(record.get()), fake(0x1000 + row.offset32)) << "offset " << row.offset32;
    EXPECT_EQ(row.read(nullptr), nullptr) << "offset " << row.offset32;
  }
}

TEST(HostFields, WritersUseTheSameSlots) {
  RawRecord record;
  frame::setHostHandle(record.get(), HostField::toolbarBox, fake(0xABC0));
  std::uintptr_t stored = 0;
  std::memcpy(&stored, record.bytes() + 20 * frame::kSlotScale, sizeof stored);
  EXPECT_EQ(stored, 0xABC0u);
  EXPECT_EQ(frame::toolbarBox(record.get()), fake(0xABC0));
  EXPECT_EQ(frame::mainDialog(record.get()), nullptr);
}

TEST(HostFields, EditorSlotsWithinTheArrayOnly) {
  RawRecord record;
  for (int slot = 0; slot < static_cast<int>(frame::kHostEditorSlots); ++slot) {
    frame::setEditorSlot(record.get(), slot, fake(0x100 + static_cast<std::uintptr_t>(slot)));
  }
  frame::setEditorSlot(record.get(), -1, fake(1));   // ignored
  frame::setEditorSlot(record.get(), 256, fake(1));  // ignored
  struct Row {
    int position;
    Ihandle* expected;
  };
  const Row rows[] = {{0, fake(0x100)}, {1, fake(0x101)},   {255, fake(0x1FF)}, {-1, nullptr},
                      {256, nullptr},   {-100000, nullptr}, {1 << 30, nullptr}};
  for (const Row& row : rows) {
    EXPECT_EQ(frame::editor(row.position, record.get()), row.expected) << row.position;
  }
  std::uintptr_t slot1 = 0;
  std::memcpy(&slot1, record.bytes() + (1036 + 4) * frame::kSlotScale, sizeof slot1);
  EXPECT_EQ(slot1, 0x101u);
  EXPECT_EQ(frame::editor(1, nullptr), nullptr);
}

TEST(HostFields, LanguageGroupIsTheInlineBytesWhenTerminated) {
  RawRecord record;
  frame::setLanguageGroup(record.get(), "english");
  const char* group = frame::languageGroup(record.get());
  ASSERT_NE(group, nullptr);
  EXPECT_STREQ(group, "english");
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(group), record.bytes() + 94 * frame::kSlotScale);

  // No zero before the editor array: never handed out.
  std::memset(record.bytes() + frame::hostFieldOffset(HostField::languageGroup), 'x',
              frame::kLanguageGroupCapacity);
  EXPECT_EQ(frame::languageGroup(record.get()), nullptr);

  // A group too long for the room is cut, and stays terminated inside it.
  std::string longGroup(frame::kLanguageGroupCapacity + 50, 'g');
  frame::setLanguageGroup(record.get(), longGroup.c_str());
  group = frame::languageGroup(record.get());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(std::strlen(group), frame::kLanguageGroupCapacity - 1);
  EXPECT_EQ(frame::editor(0, record.get()), nullptr);  // the array was not touched
  EXPECT_EQ(frame::languageGroup(nullptr), nullptr);
}

TEST(StringRecords, TemporaryRecordsCarryACopyAndTheFlag) {
  struct Row {
    std::string text;
  };
  const Row rows[] = {{""}, {"a"}, {"line\r\n"}, {std::string("a\0b", 3)}};
  for (const Row& row : rows) {
    frame::StringRecord* record = frame::makeTemporaryRecord(row.text);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(frame::isTemporaryRecord(record));
    EXPECT_EQ(frame::recordLength(record), row.text.size());
    EXPECT_EQ(static_cast<std::uint32_t>(record->length) & frame::kTemporaryFlag,
              frame::kTemporaryFlag);
    if (row.text.empty()) {
      EXPECT_EQ(record->data, nullptr);
    } else {
      ASSERT_NE(record->data, nullptr);
      EXPECT_EQ(record->data[row.text.size()], '\0');
      EXPECT_NE(record->data, row.text.data());
      EXPECT_GE(static_cast<std::size_t>(record->capacity), row.text.size() + 1);
    }
    // Taking it over frees it (the sanitizer build reports a leak or a double free otherwise).
    EXPECT_EQ(frame::takeOverRecord(record), row.text);
  }
}

TEST(StringRecords, OrdinaryRecordsAreBorrowedAndNeverFreed) {
  std::string text = "borrowed";
  frame::StringRecord record = frame::ordinaryRecord(text);
  EXPECT_EQ(record.data, text.data());
  EXPECT_EQ(record.length, 8);
  EXPECT_EQ(record.capacity, 9);
  EXPECT_FALSE(frame::isTemporaryRecord(&record));
  EXPECT_EQ(frame::takeOverRecord(&record), "borrowed");  // copies, frees nothing
  frame::releaseRecord(&record);                          // does nothing
  EXPECT_EQ(record.data, text.data());
  EXPECT_EQ(text, "borrowed");

  std::string empty;
  frame::StringRecord none = frame::ordinaryRecord(empty);
  EXPECT_EQ(none.data, nullptr);
  EXPECT_EQ(none.length, 0);
}

TEST(StringRecords, OddRecordsReadAsTheBytesTheyReallyHold) {
  char bytes[] = {'a', 'b', 'c', 'd'};
  struct Row {
    const char* what;
    frame::StringRecord record;
    const char* expected;
  };
  const Row rows[] = {
      {"plain", {bytes, 3, 4}, "abc"},
      {"temporary flag masked", {bytes, static_cast<std::int32_t>(0x80000002u), 4}, "ab"},
      {"null data with a length", {nullptr, 7, 7}, ""},
      {"length beyond capacity", {bytes, 1 << 20, 4}, "abcd"},
      {"no capacity given", {bytes, 2, 0}, "ab"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(frame::recordBytes(&row.record), row.expected) << row.what;
  }
  EXPECT_EQ(frame::recordBytes(nullptr), "");
  EXPECT_EQ(frame::recordLength(nullptr), 0u);
  EXPECT_FALSE(frame::isTemporaryRecord(nullptr));
  frame::releaseRecord(nullptr);
}

}  // namespace

/*
 * Checks the binary form in which CQXPersistenceImpl keeps an object: its exact bytes, what a load
 * does with cut or malformed bytes, and its way through buffers, memory, streams and files. The
 * fixture gives each test its own persistence object, the numbers 3 and 1, and a scratch path.
 * Expected forms are spelled out in hex with quoted text, so a changed layout fails here even if
 * saving and loading still agree with each other.
 */
#include <gtest/gtest.h>

#include "common/file_io.h"
#include "common/persist/persistence.h"
#include "common/persist/round_trips.h"
#include "support/allocation_faults.h"
#include "support/scratch.h"

namespace {

class StreamForm : public testing::Test {
 protected:
  // Binds to temporaries, so a test can build the object within the call; a named object has to be
  // copied first. A failed save is reported, but the buffer is returned all the same.
  Bytes FormOf(IQXSerializable&& object) {
    CBuffer form;
    EXPECT_EQ(m_persistence.SaveToBuffer(&form, &object), S_OK);
    return ToBytes(form.View());
  }

  CQXPersistenceImpl m_persistence;
  NumberSettings m_numbers{3, 1};
  const std::string m_path = ScratchPath("settings.bin");
  // Built from m_path and so declared after it. Widening char by char is enough only while the
  // path is ASCII.
  const WideString m_widePath{m_path.begin(), m_path.end()};
};

TEST_F(StreamForm, HoldsNothingButTheValues) {
  EXPECT_EQ(FormOf(NumberSettings(3, 1)), Hex("03000000 01000000"));
  // Strings are stored as a marker of four FF bytes, the count of characters and then UTF-16
  // without the terminator, which the load has to add again.
  EXPECT_EQ(FormOf(SingleSetting(ValueKind::String, Hex("'abc' 00"))),
            Hex("FFFFFFFF 03000000 6100 6200 6300"));
  EXPECT_EQ(FormOf(SingleSetting(ValueKind::String, {})), Hex("FFFFFFFF 00000000"));
}

TEST_F(StreamForm, ReadsBothStringFormsWithinTheirBounds) {
  // The target has four bytes. A length of 3 plus the terminator fills it, while 4 would need a
  // fifth byte and fails in both forms. FEFFFFFF is just below the marker and so counts as a huge
  // length. Counts 3FFFFFFF and 40000000 double to 7FFFFFFE and 80000000 bytes, on either side of
  // the signed 32-bit limit. A zero character ends the text early and leaves the rest of the
  // target alone, and a refused form leaves all of it.
  const struct {
    const char* form;
    HRESULT hr;
    const char* left;
  } cases[] = {
      {"03000000 'abc'", S_OK, "'abc' 00"},
      {"FFFFFFFF 03000000 6100 0000 6300", S_OK, "'a' 00 '..'"},
      {"04000000 'abcd'", E_FAIL, "'....'"},
      {"03000000 'ab'", E_FAIL, "'....'"},
      {"FEFFFFFF 'ab'", E_FAIL, "'....'"},
      {"FFFFFFFF 04000000 6100 6200 6300 6400", E_FAIL, "'....'"},
      {"FFFFFFFF 02000000 6100 62", E_FAIL, "'....'"},
      {"FFFFFFFF FFFFFF3F 6100", E_FAIL, "'....'"},
      {"FFFFFFFF 00000040 6100", E_FAIL, "'....'"},
      {"FFFFFFFF 0000", E_FAIL, "'....'"},
      {"0000", E_FAIL, "'....'"},
  };
  for (const auto& c : cases) {
    SingleSetting text(ValueKind::String, Hex("'....'"));
    EXPECT_EQ(m_persistence.LoadFromBytes(Hex(c.form), &text), c.hr) << c.form;
    EXPECT_EQ(text.bytes, Hex(c.left)) << c.form;
  }
}

TEST_F(StreamForm, LeavesValuesThatAShortFormLacksOrCutsOff) {
  // The first number becomes 4, the second is absent or has two of its four bytes and stays 1.
  // Unlike a cut string, this counts as success.
  for (const char* form : {"04000000", "04000000 0000"}) {
    NumberSettings numbers(3, 1);
    EXPECT_EQ(m_persistence.LoadFromBytes(Hex(form), &numbers), S_OK);
    EXPECT_EQ(numbers.Values(), NumberSettings(4, 1).Values()) << form;
  }
}

TEST_F(StreamForm, StartsWithTheVersionOnlyWhileTheSwitchIsOn) {
  // The switch is static and outlives the test, so it has to be turned off again at the end. The
  // checks between are EXPECTs, which do not return early and skip that.
  CQXArchive::SetVersionSwitch(true);
  EXPECT_EQ(m_persistence.LoadFromBytes(Hex("07 02000000 00000000"), &m_numbers), S_OK);
  EXPECT_EQ(FormOf(NumberSettings(m_numbers)), Hex("07 02000000 00000000"));
  CQXArchive::SetVersionSwitch(false);
}

TEST_F(StreamForm, FollowsTheCallersStreamPosition) {
  ComPtr<IStream> stream;
  ASSERT_EQ(m_persistence.SaveToNewStream(stream.Put(), &m_numbers), S_OK);
  EXPECT_EQ(CQXPersistenceImpl::GetStreamSize(stream.Get()), 8u);
  NumberSettings other(2, 0);
  // Continues behind the first eight bytes, so the stream now holds 3, 1, 2, 0.
  ASSERT_EQ(m_persistence.SaveToStream(stream.Get(), &other), S_OK);

  // Goes back to the start, reads eight bytes and stops there, which is why the plain load after
  // it finds the second object.
  EXPECT_EQ(m_persistence.LoadFromStreamStart(stream.Get(), &other), S_OK);
  EXPECT_EQ(other.Values(), m_numbers.Values());
  EXPECT_EQ(m_persistence.LoadFromStream(stream.Get(), &other), S_OK);
  EXPECT_EQ(other.Values(), NumberSettings(2, 0).Values());

  EXPECT_EQ(m_persistence.SaveToStream(nullptr, &other), E_POINTER);
  EXPECT_EQ(m_persistence.LoadFromStream(nullptr, &other), E_POINTER);
}

TEST_F(StreamForm, GoesThroughFiles) {
  ExpectRoundTrips(
      [&](auto* object) { return m_persistence.SaveToFile(m_widePath.c_str(), object); },
      [&](auto* object) { return m_persistence.LoadFromFile(m_widePath.c_str(), object); });
  ASSERT_EQ(m_persistence.SaveToFile(m_widePath.c_str(), &m_numbers), S_OK);
  EXPECT_EQ(LoadFile(m_path), Hex("03000000 01000000"));
}

TEST_F(StreamForm, AnswersAFileThatIsMissingOrUnreadable) {
  EXPECT_EQ(m_persistence.LoadFromFile(m_widePath.c_str(), &m_numbers),
            HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  // Linux opens a directory, and fails only at the read.
  ASSERT_TRUE(CreateDirectoryA(m_path.c_str(), nullptr));
  EXPECT_EQ(m_persistence.LoadFromFile(m_widePath.c_str(), &m_numbers), E_ACCESSDENIED);
  EXPECT_EQ(m_persistence.SaveToFile(m_widePath.c_str(), &m_numbers), E_ACCESSDENIED);
}

TEST_F(StreamForm, StoresNothingOfAnObjectThatFails) {
  FailingSettings failing;
  // The same eight bytes are the old content of the file and the target in memory, so both show
  // whether anything was written before the failure.
  Bytes old = Hex("'previous'");
  SaveFile(m_path, old);
  EXPECT_EQ(m_persistence.SaveToFile(m_widePath.c_str(), &failing), E_ABORT);
  EXPECT_EQ(m_persistence.SaveToMemory(old.data(), &failing), E_ABORT);
  EXPECT_EQ(ToText(LoadFile(m_path)), "previous");
  EXPECT_EQ(ToText(old), "previous");
  // A size has no room for an error code, so a failing object is reported as 0.
  EXPECT_EQ(m_persistence.GetSerializedSize(&failing), 0u);
  EXPECT_EQ(m_persistence.GetSerializedSize(&m_numbers), 8u);
}

TEST_F(StreamForm, NeverPassesALackOfMemoryForASuccessfulLoad) {
  const Bytes form = Hex("04000000 00000000");
  // Each pass lets the fault strike one allocation later, until the load finishes without meeting
  // it.
  for (size_t index = 0;; ++index) {
    NumberSettings numbers(3, 1);
    const AllocationFault fault(index);
    const HRESULT hr = m_persistence.LoadFromMemory(form.data(), &numbers);
    ASSERT_EQ(hr, fault.Struck() ? E_OUTOFMEMORY : S_OK) << index;
    if (fault.Struck()) continue;
    // If the very first pass went through, the load would have allocated nothing and the loop
    // would have proved nothing.
    EXPECT_GT(index, 0u);
    EXPECT_EQ(numbers.type, 4);
    break;
  }
}

}  // namespace

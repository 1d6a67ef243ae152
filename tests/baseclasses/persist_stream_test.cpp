/*
 * Saves an object of one byte to the stream that a test sink offers and loads it into a second
 * object. The version and the value travel through the same stream, whose position carries over
 * from call to call, hence the seeks to the start between the steps.
 */
#include "baseclasses/persist_stream.h"

#include "baseclasses/stream_fixture.h"

namespace {

struct Setting : CUnknown, CPersistStream {
  DECLARE_IUNKNOWN
  STDMETHODIMP GetClassID(CLSID*) override { return E_NOTIMPL; }
  DWORD GetSoftwareVersion() override { return 530; }
  int SizeMax() override { return 1; }
  HRESULT WriteToStream(IStream* stream) override { return stream->Write(&value, 1, nullptr); }
  HRESULT ReadFromStream(IStream* stream) override { return stream->Read(&value, 1, nullptr); }
  using CPersistStream::LoadedVersion;

  BYTE value = 0;
};

TEST(PersistStream, StoresTheVersionBeforeTheDataAndStaysDirtyUntilSaved) {
  const auto file = MakeComObject<TestSink>();
  const auto stream = ComQuery<IStream>(file->Input()->GetOwner());
  Setting saved, loaded;
  saved.value = 7;
  saved.SetDirty(true);

  file->ShortenOperation(0);
  EXPECT_EQ(saved.Save(stream.Get(), TRUE), kShortWrite);
  // Save was asked to clear the dirty flag, but a failed save must leave it set or the change
  // would be lost.
  EXPECT_EQ(saved.IsDirty(), S_OK);
  ASSERT_EQ(stream->Seek({}, STREAM_SEEK_SET, nullptr), S_OK);
  EXPECT_EQ(saved.Save(stream.Get(), TRUE), S_OK);
  EXPECT_EQ(saved.IsDirty(), S_FALSE);
  // 530 is 0x0212, stored as four bytes with the lowest first, then the value 7.
  EXPECT_EQ(file->Contents(), Hex("12020000 07"));
  ULARGE_INTEGER size;
  ASSERT_EQ(saved.GetSizeMax(&size), S_OK);
  // Four bytes of version and the one byte from SizeMax.
  EXPECT_EQ(size.QuadPart, 5u);

  // The save left the position at the end, so there is no version to read.
  EXPECT_EQ(loaded.Load(stream.Get()), kShortRead);
  ASSERT_EQ(stream->Seek({}, STREAM_SEEK_SET, nullptr), S_OK);
  EXPECT_EQ(loaded.Load(stream.Get()), S_OK);
  EXPECT_EQ(loaded.value, 7);
  EXPECT_EQ(loaded.LoadedVersion(), 530u);
}

}  // namespace

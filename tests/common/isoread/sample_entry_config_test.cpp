/*
 * Checks which configuration bytes are taken from the child boxes of a sample entry, and that a
 * broken child leaves the output as it was. Cases are spelled as text: #n is a 32-bit number, *n
 * is n zero bytes, and brackets add the size and type. The output starts as EE, so an untouched
 * buffer differs from a cleared one.
 */
#include "common/isoread/sample_entry_config.h"

#include "support/spelled_boxes.h"
#include "support/trace_capture.h"

namespace {

// The lengths nest: 0x11 counts the 40, twelve zeros and the four bytes of the 05 part, and 0x16
// counts 0001 00, the two bytes 04 11 and those 17.
const std::string kEsds = "[esds #0 03 16 0001 00  04 11 40 *12  05 02 1210]";

TEST(ExtractSampleEntryConfig, FindsTheLastConfigurationAmongTheChildren) {
  // An esds without a 05 part leaves the earlier hvcC in force, and what the wave box yields beats
  // the avcC behind it. After C4 and six zeros, a dvc1 gains a leading 01 only before 0000010F.
  const std::pair<std::string, const char*> cases[] = {
      {"", ""},
      {kEsds, "1210"},
      {"[esds #0 03 808080 1F 0001 E0 0002 03 'url' 0003  04 8011 40 *12  05 02 1190] 00", "1190"},
      {kEsds + "[btrt *12] [avcC 0164]", "0164"},
      {"[hvcC 0102] [esds #0 03 12 0001 00  04 0D 40 *12]", "0102"},
      {"[wave [frma 'mp4a'] [mp4a #0]" + kEsds + "[wave [avcC 01]]] [avcC 02]", "1210"},
      {"[wfex 00000000 6101]", "00000000 6101"},
      {"[dvc1 C4 *6 0000010F AA]", "01 0000010F AA"},
      {"[dvc1 C4 *6 0000010E AA]", "0000010E AA"},
      {"[dvc1 40 *15 BBCC]", "BBCC"},
  };
  for (const auto& [spelling, expected] : cases) {
    const Bytes children = Boxes(spelling);
    CBuffer configuration;
    ASSERT_EQ(configuration.Set(Hex("EE")), S_OK);
    EXPECT_EQ(ExtractSampleEntryConfig(children, &configuration), S_OK) << spelling;
    EXPECT_EQ(ToBytes(configuration.View()), Hex(expected)) << spelling;

    Bytes copy(children.size());
    uint32_t size = 99;
    ASSERT_EQ(CopySampleEntryConfig(children, copy, &size), S_OK);
    copy.resize(size);
    EXPECT_EQ(copy, Hex(expected));
  }
}

TEST(ExtractSampleEntryConfig, LeavesTheOutputAloneWhenAChildIsMalformed) {
  const std::pair<const char*, HRESULT> cases[] = {
      {"[esds #0 03 17 0001 00  04 11 40 *12  05 02 1210]", E_FAIL},
      {"[esds #0 03 16 0001 00  04 12 40 *12  05 02 1210]", E_FAIL},
      {"[esds #0 03 16 0001 00  04 11 40 *12  05 03 1210]", E_FAIL},
      {"[esds #0 03 FFFFFFFFFFFFFFFFFFFFFFFF]", E_FAIL},
      {"[esds #0 03 0A 0001 00  04 05 40 *4]", STG_E_INVALIDHEADER},
      {"[esds #0 03 04 0001 40 09]", STG_E_INVALIDHEADER},
      {"[esds 0000]", STG_E_INVALIDHEADER},
      {"[dvc1 C4 *9]", STG_E_INVALIDHEADER},
      {"[dvc1 40 *14]", STG_E_INVALIDHEADER},
      {"[wave #99 'esds' 00]", STG_E_INVALIDHEADER},
  };
  for (const auto& [spelling, result] : cases) {
    CBuffer configuration;
    ASSERT_EQ(configuration.Set(Hex("EE")), S_OK);
    // The good avcC comes first, so its 01 must not reach the output before the later child has
    // been read without error.
    EXPECT_EQ(ExtractSampleEntryConfig(Join({Boxes("[avcC 01]"), Boxes(spelling)}), &configuration),
              result)
        << spelling;
    EXPECT_EQ(ToBytes(configuration.View()), Hex("EE"));
  }
}

TEST(ExtractSampleEntryConfig, TracesUnusualColours) {
  TraceCapture trace;
  CBuffer configuration;
  const Bytes children = Boxes("[colr 'nclc' 0005 0001 0006] [colr 'nclc' 0009 0010 0009]");
  ASSERT_EQ(ExtractSampleEntryConfig(children, &configuration), S_OK);
  const std::string text = trace.Take();
  // Unusual colours are traced but do not fail the call; 0010 is hex, hence 16.
  EXPECT_NE(text.find("non-standard values (9, 16, 9)"), std::string::npos) << text;
  EXPECT_EQ(text.find("(5, 1, 6)"), std::string::npos);
}

}  // namespace

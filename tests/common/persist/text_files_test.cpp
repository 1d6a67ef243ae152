/*
 * Checks settings stored as text in XML and INI files, mostly through CQXPersistenceImpl and once
 * through the XML back end directly. A common fixture holds the path and the objects, and the two
 * derived from it supply Save and Load for their format under the name "Mux". Both read m_path at
 * the time of the call, so a test can move to another file by changing it.
 */
#include <gtest/gtest.h>

#include "common/persist/persistence.h"
#include "common/persist/round_trips.h"
#include "common/persist/xml_document.h"
#include "common/persist/xml_persistence.h"
#include "support/scratch.h"

namespace {

class TextFile : public testing::Test {
 protected:
  void Put(const std::string& text) { SaveFile(m_path, BytesOfText(text)); }
  WideString WidePath() const { return {m_path.begin(), m_path.end()}; }

  CQXPersistenceImpl m_persistence;
  NumberSettings m_numbers{3, 1};
  // Has a drive letter in front, so these tests also cover paths in the Windows style.
  std::string m_path = "Z:" + ScratchPath("settings");
};

class XmlFile : public TextFile {
 protected:
  HRESULT Save(IQXSerializable* object, const char* title = "Mux") {
    return m_persistence.SaveToXML(m_path.c_str(), title, object);
  }
  HRESULT Load(IQXSerializable* object) {
    return m_persistence.LoadFromXML(m_path.c_str(), "Mux", object);
  }
};

class IniFile : public TextFile {
 protected:
  HRESULT Save(IQXSerializable* object) {
    return m_persistence.SaveToIni(m_path.c_str(), "Mux", object);
  }
  HRESULT Load(IQXSerializable* object) {
    return m_persistence.LoadFromIni(m_path.c_str(), "Mux", object);
  }
};

TEST_F(XmlFile, KeepsValuesOfEveryKind) {
  ExpectRoundTrips([&](auto* object) { return Save(object); },
                   [&](auto* object) { return Load(object); });
}

TEST_F(XmlFile, IsWrittenIntoNewFoldersWithItsTitleEscaped) {
  // Neither folder exists yet, and the two kinds of slash are mixed, so the save has to split the
  // path at both and create each level.
  m_path += "/new\\folders/settings.xml";
  ASSERT_EQ(Save(&m_numbers, "Tom's <\"R&D\">"), S_OK);
  std::string text = ToText(LoadFile(m_path));
  // Drops line breaks and indentation, so the layout may change freely. Blanks within the title go
  // too, which does no harm because only the end of the text is compared.
  std::erase_if(text, [](char c) { return c <= ' '; });
  EXPECT_TRUE(
      text.ends_with("<PARAMETERS><OutputType>3</OutputType>"
                     "<OutputFlags>1</OutputFlags></PARAMETERS></doc>"))
      << text;

  // The title is read back through the parser, so it does not matter which of the valid escapes
  // the writer chose.
  ComPtr<IXMLDOMDocument> document;
  ComPtr<IXMLDOMNode> attribute;
  Bstr title;
  ASSERT_EQ(LoadXMLDocument(Bstr(WidePath()), &document), S_OK);
  ASSERT_EQ(document->selectSingleNode(Bstr(L"/doc/@title").Get(), attribute.Put()), S_OK);
  ASSERT_EQ(attribute->get_text(title.Put()), S_OK);
  EXPECT_EQ(title.View(), L"Tom's <\"R&D\">");
}

TEST_F(XmlFile, GivesTheFirstTextOfAKeyThatFits) {
  // Keys match in any case, comments and empty elements are passed over, and the first text left
  // wins: 2, not 3. Blanks around a number are ignored. A missing number is an error, but a
  // missing string loads as an empty one and writes only its terminator. Binary data must have
  // exactly the size of the target: four base64 characters without padding give three bytes, eight
  // with one "=" give five, and both are refused for a target of four.
  const struct {
    ValueKind kind;
    const char* parameters;
    HRESULT hr;
    // Rows that omit this expect the target to be untouched.
    const char* left = "'....'";
  } cases[] = {
      {ValueKind::Variant, "<!-- 1 --><value>2</value><Value>3</Value>", S_OK, "02000000"},
      {ValueKind::Variant, "<Value/><Value> 2 </Value>", S_OK, "02000000"},
      {ValueKind::Variant, "<Other>2</Other>", E_FAIL},
      {ValueKind::Variant, "<Value>abc</Value>", DISP_E_TYPEMISMATCH},
      {ValueKind::Variant, "<Value>2", E_FAIL},
      {ValueKind::String, "", S_OK, "00 '...'"},
      {ValueKind::Binary, "<Value>YWJjZA==</Value>", S_OK, "'abcd'"},
      {ValueKind::Binary, "<Value>YWJj</Value>", E_FAIL},
      {ValueKind::Binary, "<Value>YWJjZGU=</Value>", E_FAIL},
  };
  for (const auto& c : cases) {
    Put("<doc><PARAMETERS>" + std::string(c.parameters) + "</PARAMETERS></doc>");
    SingleSetting value(c.kind, Hex("'....'"));
    EXPECT_EQ(Load(&value), c.hr) << c.parameters;
    EXPECT_EQ(value.bytes, Hex(c.left)) << c.parameters;
  }
  // The key is there, but outside the PARAMETERS element, where it does not count.
  Put("<doc><OutputType>2</OutputType></doc>");
  EXPECT_EQ(Load(&m_numbers), E_FAIL);
}

TEST_F(XmlFile, AnswersAFailedSaveAndSurvivesAFailingObject) {
  Put("previous");
  FailingSettings failing;
  EXPECT_EQ(Save(&failing), E_ABORT);
  EXPECT_EQ(ToText(LoadFile(m_path)), "previous");
  // The existing file now stands where a folder would be needed, so nothing can be created below
  // it. Only failure as such is expected, not a certain code.
  m_path += "/below-a-file.xml";
  EXPECT_TRUE(FAILED(Save(&m_numbers)));
}

TEST_F(XmlFile, RefusesEveryReadOfAMissingFileAndAnyChangeOfDirection) {
  const auto backEnd = MakeComObject<CQXXMLFilePersistence>(m_path.c_str(), "Mux");
  char text[8] = "text";
  EXPECT_EQ(backEnd->Read(text, sizeof text, "Key", ValueKind::String, 0), E_FAIL);
  // Repeated on the same object, because a load that failed once must not look finished to the
  // next read.
  EXPECT_EQ(backEnd->Read(text, sizeof text, "Key", ValueKind::String, 0), E_FAIL);

  ASSERT_EQ(Save(&m_numbers), S_OK);
  const auto reader = MakeComObject<CQXXMLFilePersistence>(m_path.c_str(), "Mux");
  EXPECT_EQ(reader->Read(text, sizeof text, "OutputType", ValueKind::String, 0), S_OK);
  // This object has already read, which fixes its direction, so the write is refused.
  EXPECT_EQ(reader->Write(text, sizeof text, "Key", ValueKind::String, 0), E_FAIL);
}

TEST_F(IniFile, KeepsNumbersAndStringsButNothingBinary) {
  ExpectRoundTrips([&](auto* object) { return Save(object); },
                   [&](auto* object) { return Load(object); }, false);
  // The section exists after the round trips, so both answers come from the kind of the value and
  // not from a missing section.
  SingleSetting binary(ValueKind::Binary, Bytes(4));
  EXPECT_EQ(Load(&binary), E_NOTIMPL);
  EXPECT_EQ(Save(&binary), E_NOTIMPL);
}

TEST_F(IniFile, ReplacesItsOwnSectionOnly) {
  Put("[Other]\r\nKept=1\r\n[Mux]\r\nStale=1\r\n");
  // The whole section is replaced: Stale goes although the object has no such value, while the
  // section before it keeps its content.
  ASSERT_EQ(Save(&m_numbers), S_OK);
  std::string text = ToText(LoadFile(m_path));
  std::erase_if(text, [](char c) { return c <= ' '; });
  EXPECT_EQ(text, "[Other]Kept=1[Mux]OutputType=3OutputFlags=1");
}

TEST_F(IniFile, LeavesValuesThatAreMissingOrNoNumbersAndCutsLongTexts) {
  Put("[Other]\r\nOutputType=2\r\n");
  // Without the section the load as a whole fails, although the same key exists in another one.
  EXPECT_EQ(Load(&m_numbers), E_FAIL);
  m_path += "2";
  Put("[Mux]\r\nOutputType=abc\r\nValue=" + std::string(300, 'x') + "\r\n");
  EXPECT_EQ(Load(&m_numbers), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(m_numbers.type, 3);

  // With 400 bytes the target has room for all 300 characters, so the cut to 259 comes from the
  // reading. The comparison below relies on the terminator behind them.
  SingleSetting text(ValueKind::String, Bytes(400, '.'));
  ASSERT_EQ(Load(&text), S_OK);
  EXPECT_EQ(reinterpret_cast<char*>(text.bytes.data()), std::string(259, 'x'));
}

}  // namespace

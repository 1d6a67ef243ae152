#pragma once

#include <vector>

#include "common/media/payload_converter.h"

// Makes each field of a motion-JPEG frame self-contained: it gets the Huffman tables that AVI
// leaves out, and in place of an 'AVI1' marker the 'mjpg' marker of Motion-JPEG format A.
//
// A frame in which no scan is found, such as an empty one, is passed on as it is. A field that
// claims to be larger than its frame or smaller than its marker is QXMM_E_INVALID_DATA.
class CJPEGConverter : public CBaseConverter {
 public:
  HRESULT Convert(ByteView in, ByteView* out) override;

  // Whether any frame so far had 'AVI1' fields, and whether the last such began with the odd one.
  HRESULT GetFieldInfo(bool* avi1Seen, bool* oddFieldFirst) const;

 private:
  std::vector<uint8_t> m_output;
  bool m_avi1Seen = false;
  bool m_oddFieldFirst = true;
};

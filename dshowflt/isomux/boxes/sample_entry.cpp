#include "isomux/boxes/sample_entry.h"

HRESULT CSampleEntry::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CBox::WriteHeader(sink));
  RETURN_IF_FAILED(sink->WriteZeros<6>());  // reserved
  return sink->WriteU16(1);                 // data_reference_index
}

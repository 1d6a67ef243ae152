/*
 * Copies image rows between buffers whose strides may differ in size and sign. Flipping is the
 * same copy, started at the source's last row with a negative stride.
 */
#include "common/media/image_rows.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

int32_t CopyImageRows(const uint8_t* source, int32_t sourceStride, uint8_t* destination,
                      int32_t destinationStride, int32_t rows, int32_t bytesPerRow) {
  if (!source || !destination) return -1;
  if (rows < 1) return 0;

  // Without padding the rows are one block, and their size may then come with the strides' sign.
  if (sourceStride == bytesPerRow && destinationStride == bytesPerRow) {
    const ptrdiff_t stride = bytesPerRow;
    // With a negative stride the block begins at the last row: -4 and 3 rows give -8, and 12 bytes
    // are copied from there.
    const ptrdiff_t lowest = stride < 0 ? stride * (rows - 1) : 0;
    std::memcpy(destination + lowest, source + lowest, std::abs(stride) * rows);
    return 0;
  }
  // The ptrdiff_t index keeps the row offsets from overflowing 32 bits.
  for (ptrdiff_t row = 0; row < rows && bytesPerRow > 0; ++row) {
    std::memcpy(destination + row * destinationStride, source + row * sourceStride, bytesPerRow);
  }
  return 0;
}

void CopyRowsFlipped(uint8_t* destination, const uint8_t* source, int32_t bytesPerRow,
                     int32_t rows) {
  if (!source || bytesPerRow < 1 || rows < 1) return;
  const uint8_t* lastRow = source + ptrdiff_t{bytesPerRow} * (rows - 1);
  CopyImageRows(lastRow, -bytesPerRow, destination, bytesPerRow, rows, bytesPerRow);
}

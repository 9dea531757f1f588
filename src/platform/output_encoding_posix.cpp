/*
 * Here output bytes are read as UTF-8, with each invalid sequence replaced.
 */
#include "platform/output_encoding.h"

#include "platform/text.h"

std::string text_from_output(std::string_view bytes) { return decode_utf8_lossy(bytes); }

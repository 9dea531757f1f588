/*
 * Turns a library exception's message into valid UTF-8 by lossy decoding.
 */
#include "common/library_error_text.h"

#include "platform/text.h"

std::string library_error_text(const std::exception& error) { return decode_utf8_lossy(error.what()); }

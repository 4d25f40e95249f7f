#pragma once
// The decimal number at the start of a text (blanks, an optional sign, digits), as the
// settings and status files write numbers; 0 when there are no digits. Values beyond
// the range of int are clamped.
int LeadingInt(const char* text);

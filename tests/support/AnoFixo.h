#pragma once
// Fixes the year two-digit years are read around while it lives, so that a
// test of "72" or "46" typed into a date box reads the same whatever year the
// clock says.
#include "platform/text/Format.h"

namespace testsupport {

class AnoFixo {
public:
    explicit AnoFixo(int ano) { text::setThisYear(ano); }
    ~AnoFixo() { text::setThisYear(0); }
    AnoFixo(const AnoFixo&) = delete;
    AnoFixo& operator=(const AnoFixo&) = delete;
};

} // namespace testsupport

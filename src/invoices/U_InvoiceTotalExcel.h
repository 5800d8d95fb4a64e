#pragma once
// The agent invoice written into a worksheet laid out like its printout, on
// a grid of eleven columns A to K, in English.
#include <QString>

class TF_InvoiceTotal;
struct DadosInvoice;

namespace excel {
class Workbook;
} // namespace excel

// The sheet "Invoice" of `book` from the invoice's data.
void MontaInvoiceExcel(excel::Workbook& book, const DadosInvoice& d);

// The screen's "Excel" button: refused in a Mexico installation; otherwise
// the worksheet of the current invoice, saved into the export folder and
// opened with the desktop. The button comes back however the export ends;
// a failure reaches the caller as excel::Error. Answers the path saved ("" when
// refused).
QString ExcelInvoice(TF_InvoiceTotal& tela);

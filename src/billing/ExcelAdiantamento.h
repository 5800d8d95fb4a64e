#pragma once
// The advance document ("Adiantamento") of one advance of a process, written
// into a workbook for the user to print, save or send: the company's logo
// and header, the process reference, the city and date, and the advance's
// values under their labels. Nothing is written to the database.
#include <QString>

namespace excel {
class Workbook;
} // namespace excel

// What the advances screen shows beside the advance's own row.
struct TelaAdiantamento {
    QString referencia; // Ed_Res: the process reference
    QString cliente;    // EdCliente: the client's short name
    // The currency symbol the screen shows for the advance; when null, the
    // symbol of the advance's currency.
    QString sigla;
};

// The sheet of advance `codigo` (S_Adianta.Adt_Codigo; 0 or a key without a
// row writes the labels with empty values). The client's reference comes from
// the process row of TDM_Serv.qyServ when it is open, else from the advance's
// process.
void MontaAdiantamento(excel::Workbook& book, int codigo, const TelaAdiantamento& tela);

// The document built, saved into the export folder and opened with the
// desktop; answers the path saved. A failure of the workbook or its file
// throws excel::Error (the caller shows it and gives its button back).
QString ExcelAdiantamento(int codigo, const TelaAdiantamento& tela);

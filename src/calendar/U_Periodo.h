#pragma once
// Small routines every subsystem shares: the four period presets of the
// filter screens, the Excel masks that follow the Windows separators, the
// period check, punctuation and accent removal, the CPF formatter, the user's
// phone line, the login year, the last day of a month and the calendar button.
// Dates are those of the login (EDataServ), never the workstation clock, so
// every workstation of a session agrees on "today" and "this month".
#include <QString>

class QCheckBox;
class QDateEdit;
class QGroupBox;

// Period presets, as date texts "dd/MM/yyyy". A login date that cannot be read
// gives empty texts.
QString LegendaHoje();
QString LegendaMesAtual();     // e.g. "ABRIL /25", "MARçO /25"
QString LegendaMesAnterior();
QString LegendaMesRetrasado();
QString DataHoje();
QString InicioMesAtual();
QString FimMesAtual();
QString InicioMesAnterior();
QString FimMesAnterior();
QString InicioMesRetrasado();
QString FimMesRetrasado();

// Excel number formats that follow the Windows separators: "###,##0.00" with
// "." decimals and "," thousands, "###.##0,00" with "," and "."; empty for any
// other pair, which leaves Excel's own format.
QString MascaraExcelInteiro();
QString MascaraExcelDuasCasas();
QString MascaraExcelTresCasas();
QString MascaraExcelSeisCasas();
// Always "DD/MM/AAAA".
QString MascaraExcelData();

// The four-digit year of the login date.
QString AnoAtual();
// The last day of month `mes` (1..12) of year `ano`; 0 for a month out of range.
int UltimoDiaMes(int mes, int ano);

// "" when both texts are dates and the end is not before the start; otherwise
// shows the reason and returns "errada".
QString ValidaPeriodo(const QString& inicio, const QString& fim);

// Drops blanks, commas, hyphens, full stops and slashes.
QString TiraPontuacao(const QString& texto);
// Folds the accents and symbols the Nota Fiscal and billing documents reject.
QString TiraAcentos(const QString& texto);
// For "BRASIL"/"BRAZIL": "NNN.NNN.NNN-NN" for a valid CPF, "erro" for an
// invalid one or one of more than eleven digits, "" when there are no digits.
// Any other country's number is returned as typed: it follows other rules.
QString FormataCPF(const QString& cpf, const QString& pais);
// "Tel: <phone>" and/or "  Cel: <mobile>" of the logged-in user.
QString LinhaTelefones();
// Shows the year calendar modally.
void AbreCalendario();

// Wires the period boxes of a filter screen: when the boxes are shown their
// captions become today, this month, last month and the month before; a mouse
// press on a box fills `inicio` and `fim` with its period and unticks the other
// three, and the pressed box then toggles as usual.
void LigaPeriodo(QCheckBox* c1, QCheckBox* c2, QCheckBox* c3, QCheckBox* c4,
                 QDateEdit* inicio, QDateEdit* fim);
// The period group of a filter screen laid out: the from and to edits under
// their labels `de` and `ate`, the four preset boxes in two columns beside.
void DispoePeriodo(QGroupBox* grupo, const QString& de, QDateEdit* inicio, const QString& ate, QDateEdit* fim,
                   QCheckBox* c1, QCheckBox* c2, QCheckBox* c3, QCheckBox* c4);
// The captions of the four boxes, for a screen that sets them itself.
void LegendasPeriodo(QCheckBox* c1, QCheckBox* c2, QCheckBox* c3, QCheckBox* c4);

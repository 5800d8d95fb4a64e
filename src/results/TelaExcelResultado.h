#pragma once
// What the Excel options screens of the stored results per period share:
// the period and count the list hands over, the "Externa" choice, a group
// of column boxes, the progress bar and the tool buttons; the export walks
// the list's rows (TDM_Truck.qyPesq) into one sheet, with the internal or the
// external head of the period reports, and gives the button, the bar and the
// list's row back however it ends. Each screen adds its boxes and writes its
// headings and rows in MontaPlanilha.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <initializer_list>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
namespace excel { class Sheet; }
namespace db { class Query; }

namespace resultado {

class TelaExcelResultado : public ui::Form {
    Q_OBJECT
public:
    QLabel* L_De;
    QLabel* L_Ate;
    QLabel* L_Qte;
    QGroupBox* GroupBox1; // "Planilha:"
    QCheckBox* CB_Externo;
    QGroupBox* GB_Colunas;
    QLineEdit* Ed_pp1;
    QLineEdit* Ed_pp2;
    QProgressBar* ProgressBar1;
    QToolButton* SB_Excel;
    QToolButton* SB_Fechar;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    ui::MessageDlg MD;

    // The workbook the last export saved.
    QString ArquivoExcel;
    // The statements the last export ran besides walking the list.
    int Consultas = 0;

    void FormShow() override;
    void SB_ExcelClick();
    void SB_FecharClick();
    void SB_CalendarioClick();
    void SB_CalculadoraClick();

    // Writes the whole sheet from the list's first row to its last.
    virtual void MontaPlanilha(excel::Sheet& s) = 0;

protected:
    TelaExcelResultado(QWidget* owner, const char* name, const QString& titulo, const QString& quantidade,
                       const QString& colunas);
    // A column box of the group, laid out in columns of `porColuna`.
    QCheckBox* NovaColuna(const char* nome, const QString& texto, int porColuna);

    // The first row per key of `sql` (":lista" standing for the keys
    // `chaveLista` of the list's rows) read in one statement: the values of
    // `colunas` in order, by the value of `chave`.
    QHash<int, QVariantList> LePorLista(const QStringList& sql, const QString& chaveLista, const QString& chave,
                                        const QStringList& colunas);

    // The head of the sheet the "Externa" box chooses, with the list's
    // period and count; answers the headings' row.
    int EscreveCabecalho(excel::Sheet& s);
    // The headings from column A in the head's style; answers the last column.
    int EscreveTitulos(excel::Sheet& s, int linha, const QStringList& titulos);
    // The walk of the list's rows from the first, one sheet row each from
    // the row after the headings, through a pass of its own over the list's
    // statement (`escreve` reads the row from `lista`; the list keeps what it
    // has read): the bar advances, A is written empty, `escreve` writes the
    // rest of the row and answers its last column, the external border
    // follows. Then the finish; answers the last row.
    int EscreveLinhas(excel::Sheet& s, int titulos, const std::function<int(int linha, db::Query& lista)>& escreve);

private:
    QGridLayout* grade_;
    int colunas_ = 0;
};

// The cell writers both sheets use: a text cell ("@"), optionally centred; a
// date set (after the empty date) as text "dd/MM/yyyy", the cell formatted
// as text either way; an amount in the two-decimal mask, left empty (and
// unformatted) when it rounds to no cent.
void CelulaTexto(excel::Sheet& s, int linha, int coluna, const QString& texto, bool centrado = false);
void CelulaData(excel::Sheet& s, int linha, int coluna, const QDate& data, bool centrado = false);
void CelulaValor(excel::Sheet& s, int linha, int coluna, double valor);
// The result cells of a row after column `coluna` from the figures of its
// sheet (empty: no sheet): per group of amounts an empty separator and the
// amounts, then "." (written even without a sheet), the currency centred as
// text and the result. Answers the last column.
int CelulasFolha(excel::Sheet& s, int linha, int coluna, const QVariantList& figuras,
                 std::initializer_list<std::initializer_list<int>> grupos, int moeda, int resultado);

} // namespace resultado

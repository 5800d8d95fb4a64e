#pragma once
// The Excel option screen of the fleet lists (vehicles, drivers): instead of a
// fixed export, the user ticks the columns wanted, in groups of check boxes,
// and the screen writes every row of its list's query into a new workbook in
// the order of the boxes. A member describes its boxes in an `OpcoesExcel`.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QString>
#include <QStringList>

#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QToolButton;

namespace db {
class Query;
} // namespace db
namespace excel {
class Sheet;
} // namespace excel

namespace cadastro {

// How a sheet column receives a row's value.
enum class Escrita {
    Texto,         // cell format text ("@"), then the value as text
    TextoCentrado, // text format, centred, the value as text
    Ok,            // a boolean: text format and "OK" when true; an empty cell otherwise
    OkCentrado,    // a boolean: centred "OK" when true (format left alone); an empty cell otherwise
    UmaDecimal,    // a number above 0 as "##0.0" (one decimal, a comma), format left alone; otherwise empty
};

struct ColunaFolha {
    QString campo;
    Escrita escrita = Escrita::Texto;
    QString titulo; // empty: the box's caption as the screen shows it; otherwise written untranslated
};

struct CaixaExcel {
    QString nome;   // "CB_Placa"
    QString rotulo; // "Placa"
    std::vector<ColunaFolha> colunas;
};

struct GrupoExcel {
    QString nome;   // "GB_Veiculo"
    QString titulo; // "Veículo"
    int colunas = 2; // columns of boxes; the sheet takes the boxes down each column
    std::vector<CaixaExcel> caixas;
};

struct OpcoesExcel {
    db::Query* consulta = nullptr;
    std::vector<GrupoExcel> grupos; // "ALL" stands in the first group and ticks only its boxes
    QString entidade;               // A1 = "Cadastro" + " - " + entidade, both translated
    QStringList tituloTela;         // the caption set on show, words translated and joined with " "; empty: the design caption
};

class TF_CadastroExcel : public ui::Form {
    Q_OBJECT
public:
    QFrame* Panel1;
    QToolButton* SB_Fechar;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Calendario;
    QToolButton* SB_Excel;
    QLabel* Label1;       // the two lines of instructions
    QLabel* Label2;       // the number of rows, set by the list
    QCheckBox* CB_Todas;  // "ALL"
    QProgressBar* ProgressBar1;
    ui::MessageDlg MD;

    void FormShow() override;
    void CB_TodasClick();
    void SB_ExcelClick();
    void SB_FecharClick();
    void SB_CalculadoraClick();
    void SB_CalendarioClick();
    // Writes the workbook and saves it (opened unless the settings say not
    // to); throws on failure.
    void GeraExcel();
    // The sheet of the ticked columns over a pass of its own on the list's
    // query; each row released once written (on a streaming workbook it
    // leaves for the file).
    void MontaPlanilha(excel::Sheet& sheet);
    // The workbook written by the last export.
    QString ArquivoExcel;

    // The check box named `nome` (null when the screen has none).
    QCheckBox* caixa(const QString& nome) const;

protected:
    TF_CadastroExcel(OpcoesExcel opcoes, QWidget* owner);

private:
    // "Cadastro - " and the entity, translated: A1 and the file's name.
    QString Titulo() const;
    OpcoesExcel op_;
};

} // namespace cadastro

#pragma once
// The change viewer: the history entries of one record that the change query
// of TDM_Cad1 holds, newest first, one at a time (its text, who saved it and
// when), the user's card and the entries in a workbook. Whoever opens it
// fills the query before and closes it after, and sets the count and the
// reference (history::mostraVisualizador); nothing is read back.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QToolButton;
namespace excel {
class Sheet;
} // namespace excel
namespace ui {
class DBEdit;
class DBGrid;
class DBMemo;
} // namespace ui

class TF_ChangeView : public ui::Form {
    Q_OBJECT
public:
    explicit TF_ChangeView(QWidget* owner = nullptr);

    QFrame* Panel1;
    QToolButton* SB_Primeiro;
    QToolButton* SB_Anterior;
    QToolButton* SB_Proximo;
    QToolButton* SB_Ultimo;
    QToolButton* SB_Excel;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    // "Alterações guardadas" / "por até 6 meses".
    QGroupBox* GB_Guarda;
    QLabel* Label1;
    QLabel* Label2;
    // The number of entries of the record, which may exceed the rows shown.
    QGroupBox* GB_Total;
    QLabel* L_Qte;
    QLabel* Label3; // "Referência:"
    QLabel* L_Ref;
    QLabel* Label4; // "Máx. 50"
    ui::DBGrid* DBGrid1;
    ui::DBMemo* DBMemo1;
    ui::DBEdit* DBE_Usu;
    ui::DBEdit* DBEdit2;
    ui::DBEdit* DBEdit3;
    QProgressBar* ProgressBar1;
    ui::MessageDlg MD;

    void SB_PrimeiroClick();
    void SB_AnteriorClick();
    void SB_ProximoClick();
    void SB_UltimoClick();
    void DBE_UsuClick();
    void SB_ExcelClick();
    void SB_CalendarioClick();
    void SB_CalculadoraClick();
    void SB_FecharClick();

    // Writes the entries into a workbook and saves it (opened unless the
    // settings say not to); throws on failure.
    void GeraExcel();
    // The entries' sheet over a pass of its own on the list's statement;
    // each entry's rows released once written (on a streaming workbook they
    // leave for the file).
    void MontaPlanilha(excel::Sheet& sheet);
    // The workbook written by the last export.
    QString ArquivoExcel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

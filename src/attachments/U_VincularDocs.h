#pragma once
// The files linked to one record: the user picks a file and types a
// reference; saving copies the file into the month's folder of the shared
// attachments folder and records it. The list opens a file with the desktop,
// deletes one by moving it into its month's "Delete" folder, and goes into a
// workbook; a box shows how full the file server's disk is. The caller fills
// Ed_Unit, Ed_Codi and Ed_TP1 (attachments::Servico); nothing is read back.
#include "attachments/AttachmentRules.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QDate>
#include <QDateTime>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
namespace ui {
class DBGrid;
}

class TF_VincularDocs : public ui::Form {
    Q_OBJECT
public:
    explicit TF_VincularDocs(QWidget* owner = nullptr);
    ~TF_VincularDocs() override;

    // What the caller fills: the caller key, the record's code, its title.
    QLineEdit* Ed_Unit;
    QLineEdit* Ed_Codi;
    QLineEdit* Ed_TP1;

    QToolButton* SB_Open;
    QToolButton* SB_Save;
    QToolButton* SB_Apagar;
    QToolButton* SB_Excel;
    QToolButton* SB_Change;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;

    QLineEdit* EdRef;
    QLineEdit* EdArq;
    QLineEdit* EdPath;
    QLabel* L_DtHr; // "Data de modificação"
    QLabel* P_DtHr;
    QLabel* L_Tam; // "Tamanho (KB)"
    QLabel* P_TamKB;
    QLabel* L_TpArq;
    QLineEdit* Ed_Maq;
    QLineEdit* Ed_Win;
    QLineEdit* Ed_Net;
    QLineEdit* Ed_Data;
    QLineEdit* Ed_Qte; // hidden: the number of attachments
    QLabel* L_Qte;
    QLabel* L_Instrucao;
    ui::DBGrid* DBGrid1;
    QProgressBar* ProgressBar1;

    // The disk of the file server.
    QGroupBox* GB_Serv;
    QLabel* L_Usado;
    QLabel* L_Livre;
    QLabel* L_Capac;
    QLabel* P_Usado;
    QLabel* P_Livre;
    QLabel* P_Capac;
    QLabel* L_GB1;
    QLabel* L_GB2;
    QLabel* L_GB3;
    QLabel* L_Obs;

    db::Query qyDoc;
    db::DataSource DS_Doc;
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_OpenClick();
    void SB_SaveClick();
    void DBGrid1DblClick();
    void SB_ApagarClick();
    void SB_ExcelClick();
    void SB_ChangeClick();
    void SB_CalendarioClick();
    void SB_CalculadoraClick();
    void SB_FecharClick();

    // False, after saying so, when no attachments folder is set.
    bool ConferePasta();
    // The record's attachments, their count and the count of its changes.
    void CarregaLista();
    // The grid's hint for the current row.
    void GridMudou();
    // Fills the disk box from the disk of Ed_EspaPath, and from figures.
    void MostraDisco();
    void MostraDisco(const attachments::Disco& disco);
    // Takes a picked file into the fields, or refuses it; false when refused.
    bool EscolheArquivo(const QString& caminho);
    // Writes the list into a workbook and saves it (opened unless the
    // settings say not to); throws on failure.
    void GeraExcel();
    // The workbook written by the last export.
    QString ArquivoExcel;

    // The month folder of this opening and the server clock it was chosen by.
    QString PastaMes;
    QDate Hoje;
    QDateTime Agora;

private:
    void LimpaCampos();
    void AvisaAbertura(int codigo);
};

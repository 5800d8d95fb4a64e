#pragma once
// The document-delivery note of the Bolivian edition: a one-page delivery
// note in Spanish that goes with the documents of an import trucking house
// handed to the client. The user ticks the documents enclosed (a fixed list,
// with a free text for the others) and prints it through the copies dialog
// or saves it as PDF; nothing is stored, no e-mail, no history row.
//
// The header carries the address block of the branch at the house's
// destination port: the company profile's branch selector is pointed at the
// port while the header is read and given back its previous value after, so
// the documents made later in the run keep the branch they had.
#include "processes/TelaAviso.h"

#include <QString>
#include <QStringList>

#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;

// The delivery note's page; its texts are fixed Spanish, never translated.
class TF_Book_AvEntregaDocsPDF : public aviso::LayoutAviso {
public:
    TF_Book_AvEntregaDocsPDF();

    // RL_Image (the logo) and RL_Razao come from the notice layout.
    report::Label* RL_End1; // address of the branch
    report::Label* RL_End2; // tax id of the branch
    report::Label* RL_Data; // port, date in Spanish words
    report::Label* RL_Embarque;
    report::Label* RL_Llegada;
    report::Label* RL_Origen;
    report::Label* RL_Destino;
    report::Label* RL_MBL;
    report::Label* RL_HBL;
    report::Label* RL_RefMaster;
    report::Label* RL_Shipper;
    report::Label* RL_RefHouse;
    report::Label* RL_Peso;
    report::Label* RL_Cuba;
    report::Memo* RL_Docs;
    report::Label* RL_CliNome;
    report::Label* RL_CliEnd;
    report::Label* RL_CliCid;
    report::Label* RL_CliFone;
};

class TF_Book_AvEntregaDocs : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Book_AvEntregaDocs(QWidget* owner = nullptr);

    // The document boxes, CB_03_1 to CB_03_29, in printing order.
    static constexpr int kDocumentos = 29;

    QFrame* Panel1;
    QLabel* L_Tipo;
    QLabel* L_RefHouse;
    QGroupBox* GB_House;
    QCheckBox* CB_Todos;
    QCheckBox* CB_03[kDocumentos + 1] = {}; // CB_03[1] .. CB_03[29]
    QPlainTextEdit* Memo_Outro;
    QToolButton* SB_Print;
    QToolButton* SB_PDF;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void CB_TodosClick();
    void SB_PrintClick();
    void SB_PDFClick();

    // Fills the page from the current house and master and the boxes ticked.
    void MontaEntrega(TF_Book_AvEntregaDocsPDF& pdf);
    // The lines of "Documentos Adjuntos:" for the boxes ticked.
    QStringList DocumentosMarcados() const;
};

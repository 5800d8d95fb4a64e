#pragma once
// The output options of the current quotation (TDM_Truck.qyCotaTru), opened by
// the editor's print, PDF and e-mail buttons with EdTipo "print", "pdf" or
// "email" and M_CotaObs, the external observation as the editor shows it:
// which data the document shows, the language it is written in (for this
// output only: the session language comes back when the screen is freed),
// and for the e-mail the party addressed and whether the body details the
// quotation. "Confirmar" produces the output and leaves the screen open, so
// it may run again with other options. Nothing here writes the quotation.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"
#include "quotations/CalculoCotacao.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TF_CotaTruckPrint;
namespace ui {
class RadioGroup;
}

// The charges of the quotation as the document lists them.
struct TaxasCotacao {
    QStringList nomes, lados, valores, moedas;
    cotacao::TotaisMoeda totais;
};

class TF_CotaTruckPrintPre : public ui::Form {
    Q_OBJECT
public:
    explicit TF_CotaTruckPrintPre(QWidget* owner = nullptr);
    ~TF_CotaTruckPrintPre() override;

    QLineEdit* EdTipo;       // hidden: "print", "pdf" or "email"
    QPlainTextEdit* M_CotaObs; // hidden: the external observation
    QLabel* L_Tp;
    QLabel* DBText1; // the quotation number

    QGroupBox* GB_Opcao;
    QCheckBox* CB_OriLoc;
    QCheckBox* CB_OriTer;
    QCheckBox* CB_DesLoc;
    QCheckBox* CB_DesTer;
    QCheckBox* CB_CliNome;
    QCheckBox* CB_CliRef;
    QCheckBox* CB_Transp;
    QCheckBox* CB_PesoCuba;
    QCheckBox* CB_Valida;
    QCheckBox* CB_ObsExt;
    QCheckBox* CB_AdVal;
    QCheckBox* CB_ALL;

    QGroupBox* GB_Idioma;
    QToolButton* SB_POR;
    QToolButton* SB_ING;
    QToolButton* SB_ESP;
    QLabel* L_POR;
    QLabel* L_ING;
    QLabel* L_ESP;

    ui::RadioGroup* RG_Email;
    ui::RadioGroup* RG_Msg;

    QWidget* Panel1;
    QToolButton* SB_Confirma;
    QToolButton* SB_Cancela;
    ui::MessageDlg MD;

    // The language chosen for the output ("1", "2", "3"); the session's when
    // the screen showed. Only the documents take it: the screens keep theirs.
    QString IdiomaSaida;
    // The totals of the goods, summed at show.
    double PesoTotal = 0;
    double CubaTotal = 0;
    // "erro" after a document that could not be filled.
    QString Erro;

    void FormShow() override;
    void HabilitaOpcoesCotacao();
    void MostraIdiomaCotacao();
    void SB_PORClick();
    void SB_INGClick();
    void SB_ESPClick();
    void CB_ALLClick();
    void SB_ConfirmaClick();

    // The eleven option boxes, in the order of the table.
    QList<QCheckBox*> Opcoes() const;

    // The charge lines of the printed quotation: slots with a value (the
    // class name in place of the slot name when it has one) and the ad
    // valorem slot at 0 when its box is ticked.
    TaxasCotacao MontaTaxasCotacao() const;
    // The charge lines of the e-mail: slots with a value only, by slot name.
    TaxasCotacao MontaTaxasEmail() const;
    QString MontaTotalTaxas(const cotacao::TotaisMoeda& totais) const;

    void MontaCotacaoPrint(TF_CotaTruckPrint& pdf);
    void ImprimeCotacao();
    void GeraPDFCotacao();
    void EnviaCotacaoEmail();
    // The party the e-mail addresses, by RG_Email.
    QString NomeParte() const;
    // The body of the e-mail, in the output language.
    QStringList MontaCorpoEmail();
    QStringList MontaCorpoCotacao();
    QStringList MontaDadosEmail();

private:
    void escolheIdioma(const QString& codigo);
};

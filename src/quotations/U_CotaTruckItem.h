#pragma once
// The goods lines of one truck quotation: item, volumes, weights, cubage,
// kind, marks, invoice, FOB and CIF values in a currency, dangerous-goods
// codes, D.I., packaging and a description, with the running totals of all
// the lines.
//
// The screen works on the quotation current in TDM_Truck.qyCotaTru (read for
// Cot_Codigo and Cot_Numero, never written) and on TDM_Truck.qyCTItem, which
// the quotation editor positions on the quotation's lines before opening it
// by name; the goods and currency queries are closed when it is destroyed,
// so a line still inserted or edited is dropped without a question.
#include "platform/db/Query.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace ui {
class DBEdit;
class DBGrid;
class DBLookupCombo;
class DBMemo;
} // namespace ui

class TF_CotaTruckItem : public ui::Form {
    Q_OBJECT
public:
    explicit TF_CotaTruckItem(QWidget* owner = nullptr);
    ~TF_CotaTruckItem() override;

    QFrame* Panel1;
    QToolButton* SB_Primeiro;
    QToolButton* SB_Anterior;
    QToolButton* SB_Proximo;
    QToolButton* SB_Ultimo;
    ui::DBNavigator* DBNavigator1;
    QToolButton* SB_Calendario;
    QToolButton* SB_Change; // "Alteração"
    QPushButton* BB_Fechar;

    QGroupBox* GB_Lista; // "Mercadorias:"
    ui::DBGrid* DBGrid1; // column Item
    QGroupBox* GB_Mercadoria;
    ui::DBEdit* DBE_Item;
    ui::DBEdit* DBE_Volume;
    ui::DBEdit* DBE_PesoBruto;
    ui::DBEdit* DBE_PesoLiqui;
    ui::DBEdit* DBE_Cubagem;
    ui::DBEdit* DBE_Especie;
    ui::DBEdit* DBE_MarcasNr;
    ui::DBEdit* DBE_Fatura;
    ui::DBEdit* DBE_ValorFOB;
    ui::DBLookupCombo* DBL_MoedaFOB;
    ui::DBEdit* DBE_ValorCIF;
    ui::DBLookupCombo* DBL_MoedaCIF;
    QGroupBox* GB_Perigosa; // "Carga Perigosa:"
    ui::DBEdit* DBE_IMO;
    ui::DBEdit* DBE_ONU;
    QGroupBox* GB_DI; // "D.I."
    ui::DBEdit* DBE_NrDI;
    ui::DBEdit* DBE_DataDI;
    QToolButton* SB_Embalagem;
    ui::DBEdit* DBE_EmbalCod; // read-only, set by the packaging lookup
    ui::DBEdit* DBE_EmbalNome; // read-only
    ui::DBMemo* DBM_Descricao;
    QGroupBox* GB_Alteracao; // the line's stamp
    ui::DBEdit* DBE_Usuario;
    ui::DBEdit* DBE_UsuData;
    ui::DBEdit* DBE_UsuHora;

    QGroupBox* GB_Itens;
    QLabel* pItem;
    QGroupBox* GB_Volumes;
    QLabel* pVol;
    QGroupBox* GB_Totais; // weights and cubage
    QLabel* pBruto;
    QLabel* pLiqui;
    QLabel* pCuba;
    QGroupBox* GB_TotaisValor; // FOB, CIF and invoices
    QLabel* pFob;
    QLabel* pFobMd;
    QLabel* pCif;
    QLabel* pCifMd;
    QLabel* pNF;
    QPlainTextEdit* M_Aviso; // read-only

    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    // The screen's own read of the lines for the totals.
    db::Query qyTotal;

    void FormShow() override;
    // Refuses an action by throwing db::SilentAbort after its message; on a
    // post it stamps the line and, for an edit, writes its history, inside
    // the unit the navigator opens around this and the post.
    void DBNavigator1BeforeAction(ui::DBNavigator::Button button);
    void DBNavigator1Click(ui::DBNavigator::Button button);
    void SB_PrimeiroClick();
    void SB_AnteriorClick();
    void SB_ProximoClick();
    void SB_UltimoClick();
    void SB_EmbalagemClick();
    void SB_ChangeClick();
    void SB_CalendarioClick();
    void BB_FecharClick();

    // The totals panels, the different-currency warnings and the invoices.
    void SomaItensCotacao();
    void MostraModo();

private:
    int CodigoCotacao();
    bool Navegando();
    void Informa(const QString& texto);
    [[noreturn]] void Recusa(const QString& texto);
    void Anda(void (db::Query::*move)(), bool paraInicio);
};

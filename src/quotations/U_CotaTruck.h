#pragma once
// The truck quotation editor: the current row of TDM_Truck.qyCotaTru, new,
// shown and changed here; its goods, costs, charges, print, copy, clearing
// and effectuation are screens of their own, opened by name over the same
// current row.
//
// Opening: every caller goes through AbreCotacao, which positions the query
// on one quotation (or on none, for a new one), shows the editor and closes
// the query after it, so an insert or edit left pending is dropped there.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <initializer_list>

#include <QString>

class QFrame;
class QGroupBox;
class QLabel;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QWidget;
namespace db {
class Query;
}
namespace ui {
class DBComboBox;
class DBEdit;
class DBMemo;
class DBRadioGroup;
} // namespace ui

class TF_CotaTruck : public ui::Form {
    Q_OBJECT
public:
    explicit TF_CotaTruck(QWidget* owner = nullptr);

    // Tool bar; it takes the focus before every action, so a value being
    // typed reaches the record first.
    QFrame* Panel1;
    QToolButton* SB_Fechar;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Incluir;
    QToolButton* SB_Editar;
    QToolButton* SB_Gravar;
    QToolButton* SB_Cancel;
    QToolButton* SB_Print;
    QToolButton* SB_Calendario;
    QToolButton* SB_Change;
    QToolButton* SB_PDF;
    QToolButton* SB_EMail;
    QToolButton* SB_Anexo;

    QTabWidget* PageControl1;
    QWidget* Tab_Inicial;
    QWidget* TabSheet1;

    // Tab "Inicial".
    QGroupBox* GB_Inclusao;
    ui::DBEdit* DBE_IncluData;
    ui::DBEdit* DBE_IncluHora;
    QGroupBox* GB_Origem;
    ui::DBEdit* DBE_OriNome;
    ui::DBEdit* DBE_TermOriNome;
    QGroupBox* GB_Destino;
    ui::DBEdit* DBE_DesNome;
    ui::DBEdit* DBE_TermDesNome;
    QGroupBox* GB_Cotacao;
    ui::DBEdit* DBEdit22; // Cot_Numero
    ui::DBRadioGroup* DBRadioGroup3; // Cot_Status
    QGroupBox* GB_Cliente;
    ui::DBEdit* DBE_ClienteNome;
    ui::DBEdit* DBE_ClienteRef;
    ui::DBEdit* DBE_ClienteCont;
    QGroupBox* GB_Responsavel;
    ui::DBEdit* DBE_VendNome;
    ui::DBEdit* DBE_CustNome;
    QGroupBox* GB_Transp;
    ui::DBEdit* DBE_TranspNome;
    ui::DBEdit* DBE_TranspRef;
    ui::DBEdit* DBE_TranspCont;
    QGroupBox* GB_Pedido;
    ui::DBEdit* DBE_PedidoNome;
    ui::DBEdit* DBE_PedidoObs1;
    ui::DBEdit* DBE_PedidoObs2;
    QGroupBox* GB_Alteracao;
    ui::DBEdit* DBE_Usuario;
    ui::DBEdit* DBE_UsuData;
    ui::DBEdit* DBE_UsuHora;
    QGroupBox* GB_FUP1;
    ui::DBEdit* DBE_FUPData1;
    ui::DBEdit* DBE_FUPNome1;
    QGroupBox* GB_FUP2;
    ui::DBEdit* DBE_FUPData2;
    ui::DBEdit* DBE_FUPNome2;
    QGroupBox* GB_Validade;
    ui::DBEdit* DBE_Validade;
    QToolButton* SB_Custo;
    QToolButton* SB_Taxa;
    QToolButton* SB_Mercadoria;

    // Tab "Observação".
    QToolButton* SB_DelArq;
    QGroupBox* GB_Interno;
    ui::DBMemo* DBM_Interno;
    QGroupBox* GB_Externa;
    ui::DBMemo* DBM_Externo;
    QGroupBox* GB_Transf;
    QToolButton* SB_Efetivacao;
    ui::DBEdit* DBE_TransfData;
    ui::DBEdit* DBE_TransfRefMas;
    ui::DBRadioGroup* DBRG_Tipo; // Cot_Carga
    QGroupBox* GB_AdValorem;
    ui::DBEdit* DBE_AdValorem;
    QGroupBox* GB_Modal;
    ui::DBComboBox* DBCB_Modal;

    // The registrations are chosen only through these buttons; each refuses
    // a quotation being browsed.
    QToolButton* SB_PortoOri;
    QToolButton* SB_TerminalOri;
    QToolButton* SB_PortoDes;
    QToolButton* SB_TerminalDes;
    QToolButton* SB_ClientePega;
    QToolButton* SB_ClienteCad;
    QToolButton* SB_TranspOrigem;
    QToolButton* SB_TranspCadastro;
    QToolButton* SB_Vendedor;
    QToolButton* SB_Customer;
    QToolButton* SB_NomeFUP1;
    QToolButton* SB_DelFup1;
    QToolButton* SB_NomeFUP2;
    QToolButton* SB_DelFup2;
    QGroupBox* GB_Viagem;
    QLabel* L_Viagem;
    QToolButton* SB_Viagem;
    QGroupBox* GB_Incoterm;
    ui::DBComboBox* DBCB_Incoterms;
    QToolButton* SB_Incoterms;

    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    // "erro" when the required fields of the last save were missing.
    QString ErroCotacao;

    void FormShow() override;
    void MostraTitulosCotacao();

    void SB_IncluirClick();
    void NovaCotacao();
    void DuplicaCotacao();
    void SB_EditarClick();
    void SB_GravarClick();
    void ConfereObrigatoriosCotacao();
    void SB_CancelClick();
    void SB_FecharClick();

    // The gate of the goods, costs, charges, print, PDF and e-mail: the
    // quotation browsed and saved.
    bool PodeAbrirDetalheCotacao();
    void AbreItensCotacao();
    void AbreCustosCotacao();
    void AbreTaxasCotacao();
    // "print", "pdf" or "email".
    void AbreImpressaoCotacao(const QString& tipo);

    void SB_MercadoriaClick();
    void SB_CustoClick();
    void SB_TaxaClick();
    void SB_PrintClick();
    void SB_PDFClick();
    void SB_EMailClick();
    void SB_EfetivacaoClick();
    void SB_DelArqClick();
    void SB_ChangeClick();
    void SB_AnexoClick();
    void SB_CalendarioClick();
    void SB_CalculadoraClick();

    // Parties, trip type and the linked registrations.
    void SB_PortoOriClick();
    void SB_PortoDesClick();
    void SB_TerminalOriClick();
    void SB_TerminalDesClick();
    void SB_ClientePegaClick();
    void SB_TranspOrigemClick();
    void SB_VendedorClick();
    void SB_CustomerClick();
    void SB_NomeFUP1Click();
    void SB_NomeFUP2Click();
    void SB_DelFup1Click();
    void SB_DelFup2Click();
    void SB_ViagemClick();
    void SB_IncotermsClick();
    void SB_ClienteCadClick();
    void SB_TranspCadastroClick();
    // "Origem" or "Destino".
    void PegaLocalCotacao(const QString& lado);
    void PegaTerminalCotacao(const QString& lado);
    void PegaClienteCotacao();
    // The client's seller and customer-service user for the quotation's trip
    // type ("imp": the import pair; any other: the export pair); a pair
    // with code 0 leaves the quotation's own.
    void AtualizaResponsaveisCotacao();
    void TrocaVendedorCotacao(int codigo, const QString& nome);
    void TrocaCustomerCotacao(int codigo, const QString& nome);
    void PegaTransportadoraCotacao();
    void PegaVendedorCotacao();
    // "Customer", "Fup1" or "Fup2".
    void PegaUsuarioCotacao(const QString& quem);
    void MostraViagemCotacao();
    void CarregaIncotermsCotacao();

private:
    db::Query& cotacao() const;
    int CodigoCotacao() const;
    bool Navegando() const;
    void Botoes(bool editando);
    void MostraModo();
    void Informa(const QString& texto);
    // The quotation's own screen opened by name, after the gate.
    void AbreDetalhe(void (TF_CotaTruck::*posiciona)());
    // False, after the browse-state notice, when the quotation is browsed.
    bool Editando();
    // The code and name columns of the quotation filled from the chosen row.
    void Preenche(const QString& codigo, const QString& nome, db::Query& escolhido, const QString& deCodigo,
                  const QString& deNome);
    void Troca(const char* prefixo, const QString& aviso, int codigo, const QString& nome);
};

// The words, each translated, joined by blanks.
QString PalavrasCotacao(std::initializer_list<const char*> termos);

// `q` opened on the rows of `tabela` whose `ligacao` is `codigo`, in the
// order `ordem` when one is given; the names come from the callers' fixed
// lists.
void AbreLinhasCotacao(db::Query& q, const QString& tabela, const QString& ligacao, int codigo,
                       const QString& ordem = {});

// The pending insert or edit of `q` dropped, so a failed unit leaves no
// quotation query editing; nothing while it is browsing or closed.
void DescartaPendente(db::Query& q);

// TDM_Truck.qyCotaTru opened on the quotation `codigo` (below 1: on no row,
// for a new quotation).
void PosicionaCotacao(int codigo);

// The positioning every opener of the editor makes: TDM_Truck.qyCotaTru on
// the quotation `codigo` (below 1: on no row, for a new quotation), its
// display formats, the editor shown modally and freed, the query closed.
void AbreCotacao(int codigo, QWidget* owner = nullptr);

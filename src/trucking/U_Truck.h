#pragma once
// The trucking process editor: one master of TDM_Truck.qyMaster (a road trip)
// on the page "Master", its houses (TDM_Serv.qyServ) on the page "CTRC".
//
// Opening, as every caller does it: the caller opens TDM_Truck.qyMaster so
// that the master to show is its current row (a whole search result, one
// master, or no row for an inclusion), creates the editor owned by itself,
// may copy its own caption into it and may disable SB_Invoice or SB_Incluir
// (directly or through the screen parameters "SB_Invoice.enabled" and
// "SB_Incluir.enabled"), then shows it modally and frees it. A SB_Incluir the
// caller disabled stays disabled for the whole session of the editor. The
// editor closes qyMaster and the house queries when it is destroyed.
//
// The record buttons, the movement buttons and the close question act on the
// active page's record; a page cannot be left while its record is being
// edited or inserted, and the houses of a master are reached only once it
// has a first destination with a terminal.
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"
#include "session/OneRowScreen.h"

#include <QString>

#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QWidget;
namespace ui {
class DBComboBox;
class DBEdit;
class DBGrid;
class DBMemo;
class DBRadioGroup;
} // namespace ui

class TF_Truck : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Truck(QWidget* owner = nullptr);
    ~TF_Truck() override;

    // The button panel: movement, record buttons, calendar, calculator, close.
    QFrame* Panel1;
    QToolButton* SB_Primeiro;
    QToolButton* SB_Anterior;
    QToolButton* SB_Proximo;
    QToolButton* SB_Ultimo;
    QToolButton* SB_Incluir;
    QToolButton* SB_Editar;
    QToolButton* SB_Gravar;
    QToolButton* SB_Cancel;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Result;
    QToolButton* SB_Email;
    QToolButton* SB_MenuSub;
    QToolButton* SB_Print;
    QToolButton* SB_Pdf;
    QPushButton* BB_Fechar;

    QTabWidget* PageControl1;
    QWidget* TabMaster;
    QWidget* TabHouse;

    // Master page.
    QGroupBox* GB_ProcMas;
    ui::DBEdit* DBE_InclusaoDt;
    ui::DBEdit* DBE_InclusaoHr;
    ui::DBEdit* DBE_RefMaster;
    QLabel* Label36; // "Número Doc:"
    ui::DBEdit* DBE_NrMaster;
    QLabel* L_NrDocForn;
    ui::DBEdit* DBE_NrDocForn;
    QLabel* L_Contato;
    ui::DBEdit* DBE_Contato;
    QGroupBox* GB_Origem;
    QToolButton* SB_PortoOrigem;
    QToolButton* SB_CadPor;
    ui::DBEdit* DBE_OriPortoNome;
    QToolButton* SB_TerminalOrigem;
    QToolButton* SB_CadTerm;
    ui::DBEdit* DBE_OriTermNome;
    QToolButton* SB_TranspOrigem;
    QToolButton* SB_TranspCadastro;
    ui::DBEdit* DBE_OriTranspNome;
    QToolButton* SB_Agente;
    ui::DBEdit* DBE_AgenteNome;
    QToolButton* SB_Limpa;
    QGroupBox* GB_Operacional;
    ui::DBEdit* DBE_FinalOperDt;
    // The date and hour of loading, planned and actual departure, and the
    // cargo and documents dead lines, in that order.
    QGroupBox* GB_Datas;
    ui::DBEdit* DBE_Data[5];
    ui::DBEdit* DBE_Hora[5];
    ui::DBRadioGroup* RG_Carga;
    QGroupBox* GB_Viagem;
    QLabel* L_Viagem;
    QToolButton* SB_Viagem;
    QGroupBox* GB_Destinos;
    QToolButton* SB_Destinos;
    QToolButton* SB_DelMaster;
    QToolButton* SB_Anexo;
    QToolButton* SB_Change;
    ui::DBGrid* DBGrid1;
    QLabel* L_QteDes;
    QGroupBox* GB_Veiculos;
    ui::DBGrid* DBGrid3;
    QLabel* L_QteVei;
    QToolButton* SB_CadVei;
    // The cargo of all houses and their CIF total, and the house count.
    QGroupBox* GB_CarTot;
    QLabel* L_Vol;
    QLabel* L_Peso;
    QLabel* L_Cuba;
    QLabel* L_CIF;
    QLabel* L_MD;
    QLabel* L_HBLM;

    // House page.
    ui::DBGrid* DBGrid4;
    QLabel* Label6; // "Área:"
    QLabel* L_Area;
    QToolButton* SB_Invoice;
    QToolButton* SB_Avisos;
    QToolButton* SB_NCMCadastro;
    QToolButton* SB_Taxas;
    QToolButton* SB_CTRC;
    QToolButton* SB_DelHouse;
    QToolButton* SB_Custos;
    QToolButton* SB_ClienteCad;
    QToolButton* SB_Agenda;
    QToolButton* SB_Detalhe;
    QToolButton* SB_Ref;
    QToolButton* SB_DelRef;
    QToolButton* SB_DelTransf;
    QToolButton* SB_Incoterms;
    QToolButton* SB_ChangeHou;
    QLabel* L_HBLH;
    QLabel* L_Q;
    // The current house: the parties come from their lookups, the stamps,
    // cargo and vehicles from elsewhere; the rest is typed.
    QGroupBox* GB_Dados;
    ui::DBEdit* DBE_SvData;
    ui::DBEdit* DBE_SvHora;
    ui::DBEdit* DBE_Referencia;
    QGroupBox* GB_ClienteCarga; // "Cliente (Carga)"
    QToolButton* SB_ClientePega;
    ui::DBEdit* DBE_ClienteFanta;
    ui::DBEdit* DBE_ClienteRef;
    ui::DBEdit* DBE_ClienteContato;
    QToolButton* SB_Vendedor;
    ui::DBEdit* DBE_VendNome;
    QToolButton* SB_Customer;
    ui::DBEdit* DBE_CustNome;
    QToolButton* SB_Filial;
    ui::DBEdit* DBE_FilialNome;
    ui::DBEdit* DBE_NrConhecimento;
    QLabel* L_LI;
    ui::DBEdit* DBE_LI;
    ui::DBEdit* DBE_Finaliza;
    ui::DBEdit* DBE_Operacao;
    ui::DBComboBox* DBCB_Incoterm;
    QGroupBox* GB_Integracao; // "Integração"
    QLabel* Label3;           // "Modal:"
    ui::DBComboBox* DBCB_IntegraModal;
    ui::DBEdit* DBE_IntegraRef;
    ui::DBEdit* DBE_RefCota;
    ui::DBEdit* DBE_Peso;
    ui::DBEdit* DBE_Cubagem;
    ui::DBEdit* DBE_NrVol;
    ui::DBEdit* DBE_Placa[4];
    ui::DBEdit* DBE_MotoNome;
    QToolButton* SB_PegaVeiculo;
    QToolButton* SB_DelVeiHou;
    QGroupBox* GB_DestinoHouse;
    QToolButton* SB_DestinoHouse;
    QLabel* L_PortoDestino;
    QLabel* L_TerminalDestino;
    QLabel* L_CIFHou;
    QLabel* L_MDH;
    // The house's agenda (TDM_Serv.DS_Agenda), edited in the agenda screen.
    ui::DBMemo* DBM_Observacao;
    ui::DBEdit* DBE_FollowUp1;
    ui::DBEdit* DBE_FollowUp2;

    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    // The master's destinations and vehicles, and a scratch query.
    db::Query qyDestino;
    db::DataSource DS_Destino;
    db::Query qyVeiculo;
    db::DataSource DS_Veiculo;
    db::Query qyBusca;

    void FormShow() override;
    bool FormCloseQuery() override;

    // Panel 0 with the last change of the active page's record; the caption
    // "Truck - " and the master's reference.
    void AtualizaStatus();
    // The master's destinations and vehicles reopened and counted, each on
    // its first row.
    void AbreDestinosVeiculos();
    // The trip type in words in L_Viagem.
    void MostraViagem();
    // The houses of the current master in TDM_Serv.qyServ, the current
    // house's destination and the master's invoice count.
    void AbreHouses();
    // The port and terminal of the current house's destination.
    void MostraDestinoHouse();
    // The current house's agenda in TDM_Serv.qyAgenda and its CIF total.
    void AbreAgendaHouse();
    // Volumes, weight and cubage of the master's houses; empty when zero.
    void SomaTotaisMaster();
    // The CIF total of all goods lines of the master's houses.
    void SomaCIFMaster();
    // The master's houses counted into L_HBLH, L_Q and L_HBLM.
    int ContaHouses();
    // "Invoices " and the master's agent-invoice count on SB_Invoice.
    int ContaInvoices();
    // "Avisos" and the current house's notices count on SB_Avisos.
    void ContaAvisos();
    // The document-number check of the save: true when the save goes on.
    bool ConfereDuplicidadeMaster();
    // The waybill-number check of a house save: true when the save must
    // stop.
    bool ConfereDuplicidadeHouse();
    // The picked client's seller and attending user (import or export pair
    // by the master's trip type) applied to the house.
    void AplicaClienteHouse();

    void SB_PrimeiroClick();
    void SB_AnteriorClick();
    void SB_ProximoClick();
    void SB_UltimoClick();
    void SB_IncluirClick();
    void SB_EditarClick();
    void SB_GravarClick();
    void SB_CancelClick();
    void SB_PortoOrigemClick();
    void SB_TerminalOrigemClick();
    void SB_TranspOrigemClick();
    void SB_AgenteClick();
    void SB_ViagemClick();
    void SB_DestinosClick();
    void SB_CadVeiClick();
    void SB_LimpaClick();
    void SB_PegaVeiculoClick();
    void SB_DelVeiHouClick();
    void SB_NCMCadastroClick();
    void SB_TaxasClick();
    void SB_CTRCClick();
    void SB_CustosClick();
    void SB_ClienteCadClick();
    void SB_AgendaClick();
    void SB_DetalheClick();
    void SB_ResultClick();
    void SB_InvoiceClick();
    void SB_TranspCadastroClick();
    void SB_CadPorClick();
    void SB_CadTermClick();
    // The composer with the master's reference as subject and a body asking
    // to confirm receipt, signed by the user.
    void SB_EmailClick();
    // The link of an import house to a sea or air house, and its cancel
    // (written with the house's next save).
    void SB_RefClick();
    void SB_DelRefClick();
    // Undoes the house's transfer from a truck quotation: the quotation's
    // history line, the quotation and the house in one transaction.
    void SB_DelTransfClick();
    void SB_AvisosClick();
    void SB_IncotermsClick();
    void SB_ChangeHouClick();
    void SB_AnexoClick();
    void SB_ChangeClick();
    void SB_MenuSubClick();
    // The sea or air link screen; its answer ("OK" when it linked and saved
    // the house).
    QString IntegraSea();
    QString IntegraAir();
    // Empties the link in the house being edited and keeps the history line
    // for the house's save.
    void CancelaIntegracao();
    // False, after "Não tem Cotação", when the quotation row is gone.
    bool CancelaTransfCotacao();
    // The master's sheet printed or previewed, or saved as PDF.
    void SB_PrintClick();
    void SB_PdfClick();
    // The deletes: a right, a browsing record with a key, no dependent rows,
    // two questions, then one transaction. A house leaves its copy in
    // S_ServicoDel and its satellite rows in place.
    void SB_DelHouseClick();
    void SB_DelMasterClick();
    // The translated word of the first kind of row that hangs on house
    // `codigo` (advance, billing notice, invoice, receipt), or empty. The
    // delete asks it before its questions and again in its unit, with the
    // process row locked, so a notice or receipt another workstation stored
    // meanwhile still stops it.
    QString ConfereVinculosHouse(int codigo);
    // The S_ServicoDel copy of house `codigo`, inside the caller's
    // transaction.
    void GravaHouseExcluida(int codigo);
    // Recounts the master's houses, invoices, destinations and vehicles on
    // the editor; shows the first kind found and returns whether there was
    // one.
    bool ConfereVinculosMaster();
    void SB_ClientePegaClick();
    void SB_CustomerClick();
    void SB_VendedorClick();
    void SB_DestinoHouseClick();
    void SB_FilialClick();
    // Entering the modal combo: a linked house keeps the modal of its link.
    void DBCB_IntegraModalEnter();
    // The house page's buttons need the current house browsing and saved;
    // false after the notice.
    bool HouseNavegandoComChave();
    void SB_CalendarioClick();
    void SB_CalculadoraClick();
    void BB_FecharClick();
    // Before a page switch away from `de`: false refuses it.
    bool PageControl1Changing(QWidget* de);
    // After the switch.
    void PageControl1Change();

protected:
    // The modal combo's entry rule.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool NaPaginaMaster() const;
    // The query of the active page's record.
    db::Query& Registro() const;
    bool MasterEditando() const;
    int CodigoMaster() const;
    void Anda(registro::Movimento movimento);
    void Botoes(bool editando);
    // After an insert, save or cancel of the master: its mode, (with
    // `recarrega`) its destinations, vehicles and houses, the buttons, the
    // status bar and the trip type.
    void MostraMaster(bool editando, bool recarrega);
    void MostraModo();
    void Informa(const QString& texto);
    // "Necessário" and the captions named; the save stops.
    void Recusa(const QString& nomes);
    // A master lookup: refused while the master browses; on a choice the
    // chosen row's code and name columns go into the master's pair.
    void EscolheMaster(const std::function<bool(QWidget*, const std::function<void(db::Query&)>&)>& chama,
                       const char* campoCodigo, const char* campoNome, const char* colunaCodigo,
                       const char* colunaNome);
    void PaginaMudou(int indice);
    int CodigoHouse() const;
    // The duplicate-number question of a save: `sql` finds another record
    // (its code and reference first) whose number is :ppConhe = `numero`,
    // leaving out :ppCod = `codigo`; `quem` introduces the reference. True
    // when the save goes on.
    bool NumeroSegue(const QString& numero, const QStringList& sql, int codigo, const QString& quem);
    bool HouseEditando() const;
    // The checks every delete makes before its questions: the right, the
    // record browsing, its key above 0. False after the notice.
    bool PodeExcluir(const QString& direito, db::Query& q, int codigo);
    // Both questions answered Yes.
    bool ConfirmaExclusao();
    // Runs `passos` in one transaction; on any failure nothing of it stays,
    // the notice to redo it is shown, the editor closes and the failure goes
    // on to the default report. `passos` returning false (a refusal it has
    // told) leaves nothing either; false then.
    bool ExcluiEmUnidade(const std::function<bool()>& passos);
    // False, after the notice, unless the house is being edited or inserted.
    bool HouseEditavel();
    void IncluiHouse();
    void EditaHouse();
    void GravaHouse();
    void CancelaHouse();
    // After a house save or cancel: its mode, agenda and CIF total,
    // destination and the buttons.
    void MostraHouse();
    // The count a statement makes for :pp1 = `codigo`.
    int Conta(const QString& sql, int codigo);
    // What follows the current house: its destination, notices, agenda and
    // CIF total.
    void HouseMudou();
    // The CIF total of the goods lines `linhas` selects (a condition on
    // Itt_CodHouse with the parameter :pp1 = `codigo`): the sum in `valor`
    // after `prefixo` and the currency's symbol in `moeda`, or "MOEDA" when
    // the lines mix currencies.
    void MostraCIF(const QString& linhas, int codigo, QLabel* valor, QLabel* moeda, const QString& prefixo);

    // The history lines of a link cancelled in the house being edited,
    // written with its save.
    QStringList integracaoCancelada_;
    int pagina_ = 0;
    bool incluirVedado_ = false;
};

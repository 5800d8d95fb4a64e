/*
 * Declares the session's main window as one QMainWindow subclass that holds its menus, its
 * commands, the status bar panels and one message dialog. Each click method takes no arguments, so
 * a menu action or other code can run it the same way. Several commands stand in more than one
 * menu as separate actions, and many of those have no click method of their own. Show, close and
 * general events come in through the protected overrides, while the private helpers reach the
 * dispatcher and keep the window size in step with the language.
 */
#pragma once
// The main window of a working session: the static main menu, the company
// picture and the status bar. It never opens a screen itself: every menu item
// calls one method of the dispatcher (TF_MenuGeral) and then the window's
// after-command routine (version age, scratch cleanup, captions built from
// translated words). The window closes only through the exit dialog.
#include "platform/ui/MessageDlg.h"

#include <QMainWindow>

// Forward declarations are enough for these classes because the header uses them only through
// pointers, references and pointers to members. MessageDlg is the exception: MD is held by value,
// so its full header must be included above.
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QStatusBar;
class TF_MenuGeral;

class TF_Menu : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_Menu(QWidget* owner = nullptr);
    ~TF_Menu() override;

    // The widget, menu and action pointers have no initialiser, so they hold no usable value until
    // they are assigned. Code that may run early, such as an event override, must not follow one
    // before that.
    QLabel* ImageDoMenu;
    QLabel* Label1;
    QFrame* Panel1;
    QStatusBar* StatusBar1;
    // Valid indexes are 0 to 6. Adding a panel means changing this size together with the code
    // that fills the array.
    QLabel* StatusPanel[7]; // the seven panels of the status bar
    ui::MessageDlg MD;

    // Top menus.
    QMenu* M_Arquivos;
    QMenu* M_Trucking;
    QMenu* M_Despacho;
    QMenu* M_Servicos;
    QMenu* M_Gerencia;
    QMenu* M_Financei;
    QMenu* Sistema;
    QMenu* Ajuda;
    QAction* FecharSistema;

    // Sub-menus.
    QMenu* Relatrios1;
    QMenu* Relatrios2;
    QMenu* Relatrios3;
    QMenu* Servios2;
    QMenu* Despacho2;
    QMenu* Trucking2;
    QMenu* M_Fin_Cadastro;
    QMenu* M_Fin_NotaFiscal;
    QMenu* Banco1;
    QMenu* Trucking1;
    QMenu* Despacho1;
    QMenu* Servios1;
    QMenu* Invoices1;
    QMenu* Kelmora4;
    QMenu* Idioma1;

    // Arquivos.
    QAction* M_Arq_Cidade;
    QAction* M_Arq_Cliente;
    QAction* M_Arq_Embagem;
    QAction* M_Arq_Fornecedor;
    QAction* M_Arq_Mercadoria;
    QAction* M_Arq_Motorista;
    QAction* M_Arq_Pais;
    QAction* PortosVias1;
    QAction* M_Arq_Terminal;
    QAction* TipoVeculo1;
    QAction* M_Arq_Veiculo;
    QAction* M_Arq_Vendedor;
    QAction* M_Arq_Agenda;
    QAction* M_Arq_Senha;
    QAction* M_Arq_Sair;
    // Trucking.
    QAction* M_Truck_Lanc;
    QAction* Truck_HousePer;
    QAction* Truck_MercPer;
    QAction* CotaTruckRelat;
    QAction* Truck_RecAberto;
    QAction* Truck_RecEmitidos;
    QAction* NDAbertoTruck;
    QAction* ND_Sem_Recibo_Truck;
    QAction* HouPerodoSea;
    QAction* HouPerodoAir;
    QAction* HouseDel;
    QAction* Cotao1;
    QAction* TaxasDiarias_T;
    // Despacho.
    QAction* M_Desp_Lanc;
    QAction* ResPer_Desp;
    QAction* Desp_RecEmitidos;
    QAction* Desp_RecAberto;
    QAction* NDAbertoDesp;
    QAction* ND_Sem_Recibo_Desp;
    QAction* TaxasDiarias_D;
    // Serviços.
    QAction* M_Serv_Lanc;
    QAction* ResPer_Serv;
    QAction* Serv_RecEmitidos;
    QAction* Serv_RecAberto;
    QAction* NDAbertoServ;
    QAction* ND_Sem_Recibo_Serv;
    QAction* TaxasDiarias_S;
    // Gerência.
    QAction* ResPer_Serv3;
    QAction* RecibosEmitidos5;
    QAction* G_Serv_RecAberto;
    QAction* ND_Sem_Recibo_ServGer;
    QAction* ResPer_Desp3;
    QAction* RecibosEmitidos3;
    QAction* G_Desp_RecAberto;
    QAction* ND_Sem_Recibo_DespGer;
    QAction* HouseporPerodo2;
    QAction* MercadoriaporPerodo1;
    QAction* MasterCustos1;
    QAction* RecibosEmitidos2;
    QAction* G_Truck_RecAberto;
    QAction* ND_Sem_Recibo_TruckGer;
    QAction* Truck_ComiCliRelPre;
    QAction* RegDeletado1;
    // Financeiro.
    QAction* Moeda;
    QAction* ClasseTaxaOutros1;
    QAction* Fin_Cliente;
    QAction* NF_Parametros;
    QAction* Consolidao1;
    QAction* HouseporPerodo1;
    QAction* Truck_MercPer_2;
    QAction* Truck_MasterCustos;
    QAction* Fin_TruckResultMaster;
    QAction* Fin_TruckResultadoPL;
    QAction* ResultHou_Tru;
    QAction* Rank_Truck;
    QAction* Truck_RecEmitidos2;
    QAction* F_Truck_RecAberto;
    QAction* F_NDAbertoTruck;
    QAction* ND_Sem_Recibo_TruckFin;
    QAction* Truck_ComiCliRelPre2;
    QAction* ResPer_Desp2;
    QAction* DespCus_Relat;
    QAction* Fin_DespCostRelat;
    QAction* Fin_DespCostPL;
    QAction* Rank_Desp;
    QAction* RecibosEmitidos1;
    QAction* F_Desp_RecAberto;
    QAction* F_NDAbertoDesp;
    QAction* ND_Sem_Recibo_DespFin;
    QAction* ResPer_Serv2;
    QAction* ServCus_Relat;
    QAction* Fin_ServCostRelat;
    QAction* Fin_ServCostPL;
    QAction* Rank_Serv;
    QAction* RecibosEmitidos4;
    QAction* F_Serv_RecAberto;
    QAction* F_NDAbertoServ;
    QAction* ND_Sem_Recibo_ServFin;
    QAction* Fin_Inv_Pgto;
    QAction* Fin_Inv_Relat;
    // Sistema.
    QAction* Kelmora1;
    QAction* Kelmora2;
    QAction* Kelmora3;
    QAction* Idioma_POR;
    QAction* Idioma_ING;
    QAction* Idioma_ESP;
    QAction* KelmoraPrint;
    QAction* Sobre1;
    // Ajuda.
    QAction* Ajuda_1;
    QAction* Ajuda_2;
    QAction* Ajuda_3;
    QAction* Manuais1;

    // An ordinary method and not an override, so it runs only where it is called; Qt itself calls
    // showEvent.
    void FormShow();
    void AplicaNiveisMenu();
    void AposComando();
    void TraduzMenu();
    void MontaBarraStatus();

    // Menu handlers.
    void M_Arq_CidadeClick();
    void M_Arq_ClienteClick();
    void M_Arq_EmbagemClick();
    void M_Arq_FornecedorClick();
    void M_Arq_MercadoriaClick();
    void M_Arq_MotoristaClick();
    void M_Arq_PaisClick();
    void PortosVias1Click();
    void M_Arq_TerminalClick();
    void TipoVeculo1Click();
    void M_Arq_VeiculoClick();
    void M_Arq_VendedorClick();
    void M_Arq_AgendaClick();
    void M_Arq_SenhaClick();
    void FecharSistemaClick();
    void M_Truck_LancClick();
    void Truck_HousePerClick();
    void Truck_MercPerClick();
    void CotaTruckRelatClick();
    void Truck_RecAbertoClick();
    void Truck_RecEmitidosClick();
    void NDAbertoTruckClick();
    void ND_Sem_Recibo_TruckClick();
    void HouPerodoSeaClick();
    void HouPerodoAirClick();
    void HouseDelClick();
    void Cotao1Click();
    void TaxasDiarias_TClick();
    void M_Desp_LancClick();
    void ResPer_DespClick();
    void Desp_RecEmitidosClick();
    void Desp_RecAbertoClick();
    void NDAbertoDespClick();
    void ND_Sem_Recibo_DespClick();
    void M_Serv_LancClick();
    void ResPer_ServClick();
    void Serv_RecEmitidosClick();
    void Serv_RecAbertoClick();
    void NDAbertoServClick();
    void ND_Sem_Recibo_ServClick();
    void Truck_MasterCustosClick();
    void Truck_ComiCliRelPreClick();
    void RegDeletado1Click();
    void MoedaClick();
    void ClasseTaxaOutros1Click();
    void Fin_ClienteClick();
    void NF_ParametrosClick();
    void Consolidao1Click();
    void Fin_TruckResultMasterClick();
    void Fin_TruckResultadoPLClick();
    void ResultHou_TruClick();
    void Rank_TruckClick();
    void DespCus_RelatClick();
    void Fin_DespCostRelatClick();
    void Fin_DespCostPLClick();
    void Rank_DespClick();
    void ServCus_RelatClick();
    void Fin_ServCostRelatClick();
    void Fin_ServCostPLClick();
    void Rank_ServClick();
    void Fin_Inv_PgtoClick();
    void Fin_Inv_RelatClick();
    void Kelmora1Click();
    void Kelmora2Click();
    void Kelmora3Click();
    void Idioma_PORClick();
    void Idioma_INGClick();
    void Idioma_ESPClick();
    void KelmoraPrintClick();
    void Sobre1Click();
    void Ajuda_1Click();
    void Ajuda_2Click();
    void Ajuda_3Click();
    void Manuais1Click();

protected:
    // Qt delivers this on each show, which includes the window coming back from being minimised,
    // so work meant to happen once needs its own check.
    void showEvent(QShowEvent* e) override;
    // Qt asks here whenever the window is to close, whether by close() or by the window frame;
    // ignoring the event keeps the window open.
    void closeEvent(QCloseEvent* e) override;
    // Receives the window's events before the specialised handlers do. What it does not handle
    // itself must go on to the base class, or showEvent and closeEvent are no longer reached.
    bool event(QEvent* e) override;
    // Sees only events of objects on which this window was installed as a filter. Returning true
    // stops the event there, and false lets it go on to the watched object.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The session's dispatcher; a command without one is a programming error.
    TF_MenuGeral& geral();
    // The routine is a pointer to a dispatcher method without arguments or result, so one body can
    // serve all the languages: the caller passes the menu item and the routine that belongs to it.
    void idioma(QAction* item, void (TF_MenuGeral::*rotina)());
    void mostraDica(const QString& dica);

    // The size the window had before a language's longer words widened it,
    // and the size the last switch of language left it at.
    QSize tamanhoPedido_;
    // A QSize built without values is -1 by -1 and invalid, which tells "not recorded yet" from a
    // real size.
    QSize tamanhoDoIdioma_;
};

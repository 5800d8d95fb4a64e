#pragma once
// The menu-command dispatcher: one method per main-menu command. Each screen
// method opens its target modally with the hidden parameters by which one
// screen serves several process kinds or report modes, and frees it. The
// session-wide commands live here too: language, default printer, help pages
// and help e-mail, the exit dialog, the developer items and the version-age
// check the main window runs after every command.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Screens.h"

#include <QDate>
#include <QString>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrintDialog;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TF_MenuGeral : public ui::Form {
    Q_OBJECT
public:
    explicit TF_MenuGeral(QWidget* owner = nullptr);
    ~TF_MenuGeral() override;

    QLabel* Panel1;
    ui::MessageDlg MD;
    // Created the first time the printer command runs (it asks the print system).
    QPrintDialog* PrintDialog1 = nullptr;

    // Registrations.
    void AbreServicos();
    void AbreDespacho();
    void AbreTruckPre();
    void AbreMoedaPre();
    void AbreFornecedorPre();
    void AbreClientePre();
    void AbreClienteFinanceiro();
    void AbrePaisPre();
    void AbreCidadePre();
    void AbreVendedorPre();
    void AbreMotoristaPre();
    void AbreVeiculoPre();
    void AbreTipoVeiculoPre();
    void AbreMercadoria();
    void AbreEmbalagem();
    void AbreTerminal();
    void AbrePortos();
    void AbreNFParametro();
    void AbreTxOutroClassePre();
    void AbreTaxas();
    void AbreAgenda();
    // Bank, invoices, quotations, results and reports.
    void AbreBancoRecibosPre();
    void AbreInvoiceRelatPre();
    void AbreInvoicePgtoPre();
    void AbreCotaTruckPre();
    void AbreCotaTruckRelatPre();
    void AbreResultadoMaster();
    void AbreResultadoPL();
    void AbreCostServRelatPre(const QString& tipo, const QString& par);
    void AbreServCustoRelatPre(const QString& tipo);
    void AbreResultHouRelatPre();
    void AbreHousePeriodoPre();
    void AbreMercadoriaPeriodoPre();
    void AbreRecEmitidoPre(const QString& tipo);
    void AbreRecAbertoTruckPre();
    void AbreRecAbertoServPre(const QString& tipo);
    void AbreResPeriodoServ();
    void AbreResPeriodoDesp();
    void AbreNDEmitidaPre(const QString& tipo);
    void AbreNDAbertoPre(const QString& tipo);
    void AbreTruckCustoRelatPre();
    void AbreComiCliRelPre(const QString& tipo);
    void AbreSeaHouRelatPre();
    void AbreAirHouRelatPre();
    void AbreRankingTruck();
    void AbreRankingDesp();
    void AbreRankingServ();
    void AbreHouDelPeriodoPre();
    void AbreChangeViewPre();
    void AbreSenha();
    void AbreSobre();
    void AbreFim();

    // Session-wide commands.
    void IdiomaPortugues();
    void IdiomaIngles();
    void IdiomaEspanhol();
    void ConferePrazoVersao();
    void TrocaImpressoraPadrao();
    void AbreManuais();
    void EnviaDuvidas();
    void EnviaSugestoes();
    void AgendaTreinamento();
    void EnviaEmailAjuda(const QString& assunto);
    void AbreTesteManutencao();
    void TesteDesenvolvimento();
    void MostraConstantes();

    // The help page of a session language ("1", "2", "3") under the help base address.
    static QString paginaManual(const QString& idioma);
    // The subject words of the help e-mail and of the help menu items:
    // 0 questions, 1 suggestions, 2 training, by session language.
    static QString assuntoAjuda(int item, const QString& idioma);

private:
    void abre(const QString& className, const ScreenParams& params = {});
    void abreRanking(const QString& tipo);
    void aplicaIdioma(const QString& codigo);
    // Only an installation set up for development opens the developer items.
    bool desenvolvimento();
    QPrinter* printer_ = nullptr;
};

// The four registrations the trucking process editor opens.
class TF_MenuGeralSub : public ui::Form {
    Q_OBJECT
public:
    explicit TF_MenuGeralSub(QWidget* owner = nullptr);

    QGroupBox* RG_Opcao;
    QButtonGroup* RG_OpcaoButtons;
    QPushButton* SB_Confirma;
    QPushButton* SB_Sair;
    ui::MessageDlg MD;

    int itemIndex() const;
    void setItemIndex(int index);

    void SB_ConfirmaClick();
    void SB_SairClick();
    void AbreOpcao();
};

// The developer's view of the live session store: every value and right,
// read only. The user's password is not among them.
class TF_ConstantesView : public ui::Form {
    Q_OBJECT
public:
    explicit TF_ConstantesView(QWidget* owner = nullptr);

    QTabWidget* PageControl1;
    QPushButton* BB_Fechar;

    // The fields the view shows, by tab; never ESenha.
    static QStringList camposInicio();
    static QStringList camposSistema();
    static QStringList camposPais();
};

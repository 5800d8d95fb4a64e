#pragma once
// The Nota Fiscal of one billing notice: issued from the notice current in
// TDM_Serv.qyCobra (its process in qyServ, the process's charge row in
// qyAdicional) on a branch's series, or shown when it was issued before.
//
// Issuing ("Incluir") claims the series through TDM_Fin.qyNFPar, inserts the
// header into TDM_Fin.qyNFGer, copies the notice's slots into lines of the
// session's scratch table tmp_NFDetalhe and computes the totals
// (calculonf). "Gravar" writes the header, its lines and the series' new
// number in one unit: a failure stores nothing, uses no number and leaves the
// issuing open with the series held until "Cancelar" or closing, which release
// it. One showing issues at most one Nota Fiscal.
//
// On an issued one the screen cancels it (which frees its notice for a new
// one; the number is not given back), replaces its number and date by the
// official ones (the first number kept as the provisional one, each change in
// the change history) and shows when its provisional number was sent.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QFrame;
class QGroupBox;
namespace db {
class DataSource;
class Query;
} // namespace db
namespace ui {
class DBEdit;
class DBGrid;
} // namespace ui

class TF_NFFat_EmissaoCobranca : public ui::Form {
    Q_OBJECT
public:
    explicit TF_NFFat_EmissaoCobranca(QWidget* owner = nullptr);

    // Hidden parameter fields of the calling protocol.
    QLineEdit* EdCodCobra;  // the notice's key as text
    QLineEdit* EdTipo;      // "Truck"
    QLineEdit* EdModo;      // "VIEW" shows an issued one
    QLineEdit* EdCodFilial; // the branch's code as text
    QLineEdit* EdCodParNF;  // the series row's key as text, "0" when none
    QLineEdit* EditFilial;  // the branch's name, read-only

    QFrame* Panel1;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Parametro;
    QToolButton* SB_Incluir;
    QToolButton* SB_Gravar;
    QToolButton* SB_Cancelar;
    QToolButton* SB_Print;
    QToolButton* SB_Filial;
    QToolButton* SB_Deletar; // "Deletar Nota Fiscal"
    QToolButton* SB_SaveAs;
    QToolButton* SB_Envio;
    QToolButton* SB_Alterar;
    QToolButton* SB_Alteracao;
    QToolButton* SB_SAP;
    QPushButton* BB_Fechar;

    QTabWidget* PageControl1;
    QWidget* TS_Dados;
    QWidget* TS_Corpo;
    QWidget* TS_Eletronica;

    // "Destinatário:"
    QGroupBox* GB_Destinatario;
    ui::DBEdit* DBE_Razao;
    ui::DBEdit* DBE_Endereco;
    ui::DBEdit* DBE_Cidade;
    ui::DBEdit* DBE_CNPJ;
    ui::DBEdit* DBE_CondPgto;
    ui::DBEdit* DBE_Estado;
    ui::DBEdit* DBE_InscrEsta;
    ui::DBEdit* DBE_Vencto;
    QToolButton* SB_Destinatario; // "Nome"
    QRadioButton* RB_Juridica;    // "J"
    QRadioButton* RB_Fisica;      // "F"
    QLineEdit* Ed_Bairro;         // shown from the client, not stored
    QLineEdit* Ed_Pais;
    QLineEdit* Ed_CEP;

    QGroupBox* GB_NotaFiscal;
    ui::DBEdit* DBE_Numero;
    ui::DBEdit* DBE_Emissao;
    QLabel* L_Cancelada;
    QGroupBox* GB_Alteracao;
    ui::DBEdit* DBE_Carimbo[3] = {}; // user, date, time
    QGroupBox* GB_Complemento;
    ui::DBEdit* DBE_TtTribNao;
    ui::DBEdit* DBE_TtTribSim;
    QLabel* L_Tt[5] = {};          // the five tax names
    ui::DBEdit* DBE_Tt[5] = {};    // NF_Tt_1 .. NF_Tt_5
    ui::DBEdit* DBE_TtAdianta;
    ui::DBEdit* DBE_Total;
    QGroupBox* GB_RPS; // "Envio" and the provisional stamp
    ui::DBEdit* DBE_RPSCarimbo[3] = {};

    // "Eletrônica": the official and provisional numbers with their stamps,
    // and the official number to type.
    QGroupBox* GB_Oficial;
    QGroupBox* GB_Provisorio;
    QGroupBox* GB_NovoOficial;
    QLineEdit* Ed_NrOficial;
    QLineEdit* Ed_DtOficial; // dd/mm/yyyy

    // "Corpo": the lines and their totals.
    ui::DBGrid* DBGrid1;
    QLabel* L_Linhas;

    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2] = {};
    ui::MessageDlg MD;

    void FormShow() override;
    bool FormCloseQuery() override;

    void SB_CalendarioClick();
    void SB_CalculadoraClick();
    void SB_ParametroClick();
    void SB_FilialClick();
    void SB_IncluirClick();
    void SB_DestinatarioClick();
    void RB_JuridicaClick();
    void RB_FisicaClick();
    // A key in the document field while neither "J" nor "F" is checked.
    void DBE_CNPJKeyDown();
    void SB_GravarClick();
    void SB_CancelarClick();
    void SB_PrintClick();
    void BB_FecharClick();
    void SB_DeletaClick();
    // The official number and date typed in "Oficial" replace the stored ones.
    void SB_Change_RPSClick();
    void SB_QuemRPSClick();
    void SB_ChangeClick();
    void SB_SaveAsClick();
    void SB_SAPClick();

    // The series of a branch chosen among every series row.
    void EscolheFilialNF();
    // True while a header is being inserted (between "Incluir" and its end).
    bool Emitindo() const;

    // The states of the screen: what each enables.
    enum class Estado { SemFilial, Pronta, Emitindo, Emitida, Visualizacao };
    void MostraEstado(Estado e);

private:
    // The program has no Nota Fiscal print layout: printing and saving a file
    // stop here, before any print dialog, with the missing-model message (a
    // cancelled one with its own refusal first).
    void AvisaSemModelo();
    void MontaNF();
    void PegaDestinatario(int codigo);
    void MostraEnderecoCliente();
    void MontaLinhasNF();
    QString PegaContaContabil(int n);
    void TotalizaNF();
    bool ConfereNF();
    bool ClienteBrasil(int codigo);
    bool ConfereDocumento(bool cnpj);
    void CriaNFDetalhe();
    void ApagaNFDetalhe();
    void MostraNFDetalhe();
    // The stored lines by description, through `q` shown by `fonte`.
    void MostraLinhasGravadas(int codigoNF, db::Query& q, db::DataSource& fonte);
    void PreparaVisualizacao();
    void MostraStatus();
    // The state's buttons, the status bar and the recipient's address boxes.
    void Apresenta(Estado e);
    // The header insert dropped, the line list closed, the scratch table
    // dropped and the series released: "Cancelar" and the closing.
    void EncerraEmissao();
    void Informa(const QString& texto);
    bool Pergunta(const QString& texto);
    // The first number, date and stamp kept as the provisional ones.
    void GuardaRPS();
    void GravaAlteracaoNF();
    // Runs `trabalho` (the posts of a save, a cancellation or a number
    // change) as one unit; a failure is shown, stores nothing and drops the
    // header's pending edit.
    bool GravaCabecalho(const std::function<void()>& trabalho);
    bool eventFilter(QObject* watched, QEvent* event) override;

    double somaTribNao_ = 0;
    double somaTribSim_ = 0;
    bool emitida_ = false;
};

// The notice's "Nota Fiscal" as its screen calls it, on the notice current in
// TDM_Serv.qyCobra (with its process and charge row current and the
// currencies open): issues one on the notice's branch, shown modally. The
// caller re-opens its notice query afterwards.
void EmiteNFCobranca(QWidget* owner);
// Shows the issued Nota Fiscal `codigoNF` of the notice current in
// TDM_Serv.qyCobra; the header and line queries are closed afterwards.
void MostraNFCobranca(QWidget* owner, int codigoNF);

#pragma once
// The engine of the notices to clients about a trucking house (the arrival
// notice, the shipping instruction): the field boxes and their enabling,
// "Todos", the checks, the subject, the field lines in two columns or as body
// lines, the party blocks, the charge list, the company header, and the three
// outputs (copies dialog, PDF in the notices folder, e-mail through TF_Email),
// each leaving one row of S_AvisosHist once it has come out.
//
// A notice is a TelaAviso with its own subject boxes, layout and texts; it
// fills the layout in MontaAviso and the mail body in CorpoAviso through the
// shared steps, which write to the layout or to the body by the output mode.
// The screens read the house in TDM_Serv.qyServ and its master in
// TDM_Truck.qyMaster and never move them.
#include "platform/report/Report.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QVBoxLayout;

namespace ui { class RadioGroup; }

namespace aviso {

// The proposed file name of a notice: "Truck_" and the house reference with
// nothing left that could name another folder.
QString NomeArquivoAviso(const QString& referencia);

// A date read from the database, invalid when it holds the empty date.
QDate SemDataVazia(const QDate& data);

// The lines of a text of the fixed-text store (none for an empty text).
QStringList LinhasTexto(const QString& texto);

// "dddd, d  mmmm  yyyy " in the language of the documents.
QString DataPorExtenso(const QDate& data, int idioma);

// The top panel of a notice screen: the title, the house reference, then the
// buttons in the order they are made.
struct PainelAviso {
    explicit PainelAviso(QWidget* tela);
    // A button of the panel whose hint is its text.
    QToolButton* Botao(const char* name, const QString& texto);

    QFrame* Panel1;
    QLabel* L_Tipo;
    QLabel* L_RefHouse;

private:
    QHBoxLayout* linha_;
};

// The pieces of a notice layout the engine fills; each notice's layout makes
// its bands and points these at its elements.
struct LayoutAviso {
    LayoutAviso();
    virtual ~LayoutAviso() = default;
    LayoutAviso(const LayoutAviso&) = delete;
    LayoutAviso& operator=(const LayoutAviso&) = delete;

    report::Report RLReport1;
    report::Picture* RL_Image = nullptr;
    report::Label* RL_Razao = nullptr;
    report::Label* L_End1 = nullptr;
    report::Label* L_End2 = nullptr;
    report::Label* L_End3 = nullptr;
    report::Label* L_Titulo = nullptr;
    report::Label* L_ExpImpNac = nullptr;
    report::Label* L_Data = nullptr;
    report::Label* RL_Ass1 = nullptr;
    report::Label* RL_Ass2 = nullptr;
    report::Label* RL_Ass3 = nullptr;
    report::Memo* RLM_M_Pre = nullptr;
    report::Memo* RLM_M_Texto = nullptr;
    report::Memo* RLM_Tit1 = nullptr;
    report::Memo* RLM_Nom1 = nullptr;
    report::Memo* RLM_Tit2 = nullptr;
    report::Memo* RLM_Nom2 = nullptr;
    report::Memo* RLM_Nome = nullptr;
    report::Memo* RLM_Valor = nullptr;
    report::Memo* RLM_Moeda = nullptr;
    report::Memo* RLM_Pgto = nullptr;
    report::Memo* RLM_IVA = nullptr;
    // The party columns: client, exporter, importer.
    report::Memo* Partes[3] = {};
    // The heading over each party column, where the layout has one: set for
    // a party printed with a name.
    report::Memo* Titulos[3] = {};
    report::Band* BandaTaxas = nullptr;

    // Empties every memo of the layout.
    void LimpaMemos();

protected:
    // The bands every notice page shares, each added where the notice's page
    // order puts it: the page header with the logo, the company lines and the
    // title (the notice adds its own labels below `L_Titulo`); the field
    // block; the charge band; the closing text; the signature.
    report::Band& CabecalhoEmpresa(double altura);
    void BandaCampos();
    void BandaCobranca();
    void BandaTextoFinal();
    void BandaAssinatura();
};

// One charge line of the house as the notices list it.
struct LinhaTaxa {
    QString nome;
    double valor = 0;
    int moeda = 0;
    QString sigla;
    QString lado;     // "PREPAID" or "COLLECT"
    double aliquota = 0; // IVA rate in percent
};

class TelaAviso : public ui::Form {
    Q_OBJECT
public:
    ~TelaAviso() override;

    QFrame* Panel1;
    QLabel* L_Tipo;
    QLabel* L_RefHouse;
    QGroupBox* GB_House;
    QCheckBox* CB_Cliente;
    QCheckBox* CB_RefCli;
    QCheckBox* CB_Shipper;
    QCheckBox* CB_Cnee;
    QCheckBox* CB_RefHou;
    QCheckBox* CB_DocHou;
    QCheckBox* CB_DesPor;
    QCheckBox* CB_DesTerm;
    QCheckBox* CB_RefMas;
    QCheckBox* CB_DocMas;
    QCheckBox* CB_OriPor;
    QCheckBox* CB_OriTerm;
    QCheckBox* CB_Transp;
    QCheckBox* CB_RefTransp;
    QCheckBox* CB_Peso;
    QCheckBox* CB_Cuba;
    QCheckBox* CB_NrVol;
    QCheckBox* CB_Incoterm;
    QCheckBox* CB_ClienteDet;
    QCheckBox* CB_ShipperDet;
    QCheckBox* CB_CneeDet;
    QCheckBox* CB_Valores;
    QCheckBox* CB_Todos;
    ui::RadioGroup* RG_PpCc;  // PREPAID, COLLECT, ALL
    QGroupBox* GB_Assunto;
    // The subject boxes both notices open with, in subject order; each notice
    // adds its own after them.
    QCheckBox* CB_ASS_RefMas;
    QCheckBox* CB_ASS_DocMas;
    QCheckBox* CB_ASS_Cliente;
    QCheckBox* CB_ASS_RefCli;
    ui::RadioGroup* RG_Msg;   // body, attachment
    QToolButton* SB_Print;
    QToolButton* SB_PDF;
    QToolButton* SB_EMail;
    QToolButton* SB_Fechar;
    QLineEdit* E_GravaHist;
    QPlainTextEdit* MemoGeral;
    ui::MessageDlg MD;

    // The notice title: the subject's start and Av_TipoAviso.
    QString Titulo;
    // "print" (print and PDF) or "email": where the shared steps write.
    QString Saida;

    void FormShow() override;
    void CB_TodosClick();
    void SB_PrintClick();
    void SB_PDFClick();
    void SB_EMailClick();

    // The field check: a counting field box ticked, else "Necessário Opção".
    bool ConfereOpcoesAviso();
    // The subject check: a subject box ticked, else "Necessário Assunto".
    bool ConfereAssuntoAviso();
    // The title, a blank, and " / label: value" per ticked subject box.
    QString MontaAssuntoAviso() const;
    // The charge list of the house by RG_PpCc, with each line's IVA.
    void ListaTaxasAviso();
    // One history row of the output just made: `copias` for a print run or a
    // PDF; for an e-mail the subject, recipients and body as the mail left.
    void GravaHistoricoAviso(int copias, const QString& assunto = {}, const QString& para = {},
                             const QString& corpo = {});

    // The charge lines of the house in listing order (slots, then the
    // open-ended rows), every side and value; the IVA rate of each.
    static std::vector<LinhaTaxa> LeTaxasHouse();

protected:
    TelaAviso(QWidget* owner, const char* name, const QString& caption);

    // One subject box: its label in the subject (none: its caption as shown)
    // and its value.
    struct Assunto {
        QCheckBox* box;
        std::function<QString()> rotulo;
        std::function<QString()> valor;
    };
    // Adds a subject box to GB_Assunto, in subject order.
    QCheckBox* NovoAssunto(const char* name, const QString& caption, std::function<QString()> rotulo,
                           std::function<QString()> valor);
    std::vector<Assunto> Assuntos;

    // One field box of the field block.
    struct Campo {
        QCheckBox* box;
        int coluna;   // 1 or 2; 0: not a field line
        bool conta;   // counts for the field check
        std::function<bool()> habilitado;
        std::function<QString()> valor;
    };
    std::vector<Campo> Campos;
    // Adds a field box to GB_House after the shared ones; coluna 0 for a box
    // that writes no field line of its own.
    QCheckBox* NovoCampo(const char* name, const QString& caption, int coluna, bool conta,
                         std::function<bool()> habilitado, std::function<QString()> valor);

    // What each notice adds.
    virtual std::unique_ptr<LayoutAviso> CriaLayout() = 0;
    virtual void MontaAviso(LayoutAviso& layout) = 0;
    // The body-mode lines after the city-and-date line.
    virtual void CorpoAviso() = 0;
    // The recipients text for the mail screen's MemoPara.
    virtual QString Destinatarios() = 0;
    // The IVA text of a listed line whose rate is not 0.
    virtual QString MarcaIVA(const LinhaTaxa& linha, double iva) const = 0;
    // Opening: the notice's own enabling and title.
    virtual void AbreAviso() {}
    // Lines of the notice's own after the field box named `depoisDe` (checked
    // or not), in the output's place.
    virtual void LinhasProprias(const QString& depoisDe) { (void)depoisDe; }
    // The charge list's frame: before the first line, per listed line, after.
    virtual void AntesTaxas() {}
    virtual void SomaTaxa(const LinhaTaxa& linha, double iva) { (void)linha; (void)iva; }
    virtual void DepoisTaxas() {}
    // Lines the history of a sent e-mail keeps after the recipients.
    virtual QStringList HistoricoEmail(const QString& corpo) const { (void)corpo; return {}; }

    // The shared steps, writing to the layout or the body by Saida.
    void LinhaCampo(int coluna, const QString& rotulo, const QString& valor);
    void LinhaCorpo(const QString& linha);
    void LinhasCampos();
    void BlocosPartes();
    // Company header, title, direction, city-and-date line, signature.
    void CabecalhoAviso(LayoutAviso& layout);
    // The layout being filled (print mode); null otherwise.
    LayoutAviso* Layout() const { return layout_; }
    QString TextoDirecao() const;
    QString CidadeData(bool maiusculas) const;
    bool Marcado(const QCheckBox* box) const;

    // Fields of the current house and master.
    static QString Servico(const char* campo);
    static QString Master(const char* campo);
    // A date of the master; invalid when it has none.
    static QDate DataMaster(const char* campo);
    // The destination names of the house ("Det_PortoDesNome", "Det_TermDesNome").
    void LeDestino();
    QString DestinoPorto, DestinoTerminal;

private:
    // The start of a print or PDF run: the field check, then a new layout
    // (none when the check refused).
    std::unique_ptr<LayoutAviso> ComecaImpressao();
    // Fills the layout through the notice's MontaAviso.
    void Preenche(LayoutAviso& layout);
    void MontaEmailAviso();
    void CriaCampos();
    void Legendas();
    QWidget* camposBox_ = nullptr;
    QVBoxLayout* assuntosBox_ = nullptr;
    LayoutAviso* layout_ = nullptr;
    QStringList corpo_;
};

} // namespace aviso

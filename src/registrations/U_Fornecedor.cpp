#include "registrations/U_Fornecedor.h"

#include "app/Screens.h"
#include "core/Session.h"
#include "core/U_ChamaPre.h"
#include "core/U_Constantes.h"
#include "core/U_Funcao.h"
#include "core/U_Msg.h"
#include "core/U_Periodo.h"
#include "data/U_DM_Geral.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/text/CheckDigits.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "registrations/U_DM_Cad1.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

using cadastro::ColunaPesquisa;
using cadastro::Valor;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

cadastro::Registro RegistroFornecedor()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyForn;
    r.fonte = &dm.DS_Forn;
    r.modo = &dm.ModoForn;
    r.tabela = S("Fornecedor");
    r.chave = S("Fo_Codigo");
    r.selecao = {S("SELECT * from Fornecedor")};
    r.campoNome = S("Fo_Fantasia"); // the e-mail registry names the supplier by its trade name
    r.controleNome = S("DBEdit2");
    r.usuario = S("Fo_Usuario");
    r.data = S("Fo_UsuData");
    r.hora = S("Fo_UsuHora");
    r.formatoData = S("dd/MM/yyyy");
    r.formatoHora = S("HH:mm:ss");

    r.tituloPesquisar = S("Pesquisar por:");
    // Every column locates the list by legal name; "Todos" has no condition.
    r.pesquisa = {
        ColunaPesquisa{S("Razão Social"), Valor::Prefixo, S("where Fo_Razao LIKE :ppPar"), S("razao"), {}},
        ColunaPesquisa{S("Fantasia"), Valor::Prefixo, S("where Fo_Fantasia LIKE :ppPar"), S("razao"), {}},
        ColunaPesquisa{S("C.N.P.J."), Valor::Prefixo, S("where Fo_Cnpj LIKE :ppPar"), S("razao"), {}},
        ColunaPesquisa{S("Todos"), Valor::Todos, QString(), S("razao"), {}},
    };
    r.ordemFixa = S("ORDER BY Fo_Razao");
    r.contagem = cadastro::Contagem::Total;
    r.listaSempre = true;
    r.respostaFecha = S("abort;");
    r.incluirInsere = false; // the user starts the new row with the navigator's Insert
    r.fechaAoSair = true;

    r.lista = {{S("Fo_Razao"), S("Razão Social"), 300, false}, {S("Fo_Fantasia"), S("Fantasia"), 200, false}};
    r.localiza = {{S("razao"), S("Fo_Razao")}};
    r.localizaIgnoraCaixa = false;
    r.tituloLista = {S("Fornecedor"), S("Procura")};
    r.excel = {{S("Fo_Razao"), S("Razão Social"), {}, 0}, {S("Fo_Fantasia"), S("Fantasia"), {}, 0}};
    r.excelTitulo = S("Fornecedor");
    r.excelVoltaAoInicio = false;

    // Suppliers have no right of their own: the family's insert (22) and edit
    // (23) rights guard them; delete and export test none. The save runs its
    // own checks in order.
    r.direitos = cadastro::Direitos{QStringLiteral("22"), QStringLiteral("23"), QString(), QString(), QString(), false};
    r.navegadorConfirma = true;
    r.tabelaEmail = S("Fornecedor");
    r.emailExigeRegistro = true;
    return r;
}

TF_Fornecedor::TF_Fornecedor(QWidget* owner) : TF_Cadastro(RegistroFornecedor(), owner)
{
    setObjectName(S("F_Fornecedor"));
    setWindowTitle(S("Fornecedor"));
    GroupBox1->setTitle(S("Alteração:"));
    SB_Anexo = AdicionaBotao("SB_Anexo", S("Anexo"), S("Anexo"));

    DBEdit1 = Campo("DBEdit1", "Fo_Razao", ui::DBEdit::Upper);
    DBEdit2 = Campo("DBEdit2", "Fo_Fantasia", ui::DBEdit::Upper);
    DBEdit3 = Campo("DBEdit3", "Fo_Endereco", ui::DBEdit::Upper);
    DBEdit4 = Campo("DBEdit4", "Fo_Bairro", ui::DBEdit::Upper);
    DBEdit5 = Campo("DBEdit5", "Fo_CidadeNome", ui::DBEdit::Upper);
    DBEdit6 = Campo("DBEdit6", "Fo_Estado", ui::DBEdit::Upper);
    DBEdit7 = Campo("DBEdit7", "Fo_Cep");
    DBEdit8 = Campo("DBEdit8", "Fo_PaisNome", ui::DBEdit::Upper);
    DBEdit8->setEnabled(false); // only the country lookup fills it
    DBEdit9 = Campo("DBEdit9", "Fo_CNPJ");
    DBComboBox1 = new ui::DBComboBox(Conteudo);
    DBComboBox1->setObjectName(S("DBComboBox1"));
    DBComboBox1->setDataSource(registro().fonte);
    DBComboBox1->setDataField(S("Fo_JurFis"));
    DBComboBox1->setEntries({S("JUR"), S("FIS")});
    DBComboBox1->setToolTip(S("JURIDICA / FISICA"));
    DBEdit10 = Campo("DBEdit10", "Fo_InscrEsta");
    DBEdit11 = Campo("DBEdit11", "Fo_InscrMuni");
    DBEdit12 = Campo("DBEdit12", "Fo_Email", ui::DBEdit::Lower);
    DBEdit13 = Campo("DBEdit13", "Fo_Fone");
    DBEdit14 = Campo("DBEdit14", "Fo_Contato");
    DBEdit15 = Campo("DBEdit15", "Fo_ClassifFiscal");
    DBEdit16 = Campo("DBEdit16", "Fo_HistLongo", ui::DBEdit::Upper);
    DBEdit17 = Campo("DBEdit17", "Fo_HistCurto", ui::DBEdit::Upper);
    DBMemo1 = Campo("DBMemo1", "Fo_Obs");
    DBCheckBox1 = Marca("DBCheckBox1", S("INATIVO"), "Fo_Inativo");

    // A button and its field on one row.
    auto comBotao = [this](QPushButton*& b, const char* name, const char* text, QWidget* campo) {
        auto* w = new QWidget(Conteudo);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        b = new QPushButton(S(text), w);
        b->setObjectName(S(name));
        campo->setParent(w);
        l->addWidget(b);
        l->addWidget(campo, 1);
        return w;
    };
    QWidget* cidade = comBotao(BB_Cidade, "BB_Cidade", "Cidade", DBEdit5);
    QWidget* pais = comBotao(BB_Pais, "BB_Pais", "Pais", DBEdit8);

    auto* documento = new QWidget(Conteudo);
    auto* dl = new QHBoxLayout(documento);
    dl->setContentsMargins(0, 0, 0, 0);
    L_CNPJ = new QLabel(documento);
    L_CNPJ->setObjectName(S("L_CNPJ"));
    DBEdit9->setParent(documento);
    dl->addWidget(L_CNPJ);
    dl->addWidget(DBEdit9, 1);
    dl->addWidget(new QLabel(S("Tipo"), documento));
    DBComboBox1->setParent(documento);
    dl->addWidget(DBComboBox1);

    GB_Historico = new QGroupBox(Conteudo);
    GB_Historico->setObjectName(S("GB_Historico"));
    auto* hl = new QGridLayout(GB_Historico);
    hl->addWidget(new QLabel(S("Longo"), GB_Historico), 0, 0);
    DBEdit16->setParent(GB_Historico);
    hl->addWidget(DBEdit16, 0, 1);
    hl->addWidget(new QLabel(S("Curto"), GB_Historico), 1, 0);
    DBEdit17->setParent(GB_Historico);
    hl->addWidget(DBEdit17, 1, 1);

    Linhas({{"Nome", DBEdit1},
            {"Fantasia", DBEdit2},
            {"Endereço", DBEdit3},
            {"Bairro", DBEdit4},
            {nullptr, cidade},
            {"Estado", DBEdit6},
            {"CEP", DBEdit7},
            {nullptr, pais},
            {nullptr, documento},
            {"I. Estadual", DBEdit10},
            {"I. Municipal", DBEdit11},
            {"E-Mail", DBEdit12},
            {"Fone", DBEdit13},
            {"Contato", DBEdit14},
            {"Conta Contabil", DBEdit15},
            {nullptr, GB_Historico},
            {"Observação", DBMemo1},
            {nullptr, DBCheckBox1}});

    connect(BB_Cidade, &QPushButton::clicked, this, ui::guard([this] { BB_CidadeClick(); }));
    connect(BB_Pais, &QPushButton::clicked, this, ui::guard([this] { BB_PaisClick(); }));
    connect(SB_Anexo, &QToolButton::clicked, this, ui::guard([this] { SB_AnexoClick(); }));
    resize(640, 720);
    pronto();
}

void TF_Fornecedor::showEvent(QShowEvent* event)
{
    // Captions of the installation and of translated pieces, set when shown.
    L_CNPJ->setText(session().constantes().EdLoc_CNPJ);
    GB_Historico->setTitle(Tr(S("Histórico")) + S(" ") + Tr(S("Padrão")));
    TF_Cadastro::showEvent(event);
}

void TF_Fornecedor::Escolhe(bool (*escolhe)(QWidget*, QString&, QString&), const char* codigo, const char* nome)
{
    if (Navegando()) {
        MD.execute(cadastro::textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."), ui::mkInformation,
                   PegaIdioma());
        return;
    }
    QString cod, texto;
    if (!escolhe(this, cod, texto))
        return;
    db::Query& q = consulta();
    q.fieldByName(S(codigo)).setAsInteger(cod.toInt());
    q.fieldByName(S(nome)).setAsString(texto);
}

void TF_Fornecedor::BB_CidadeClick()
{
    Escolhe(&EscolheCidade, "Fo_CidadeCod", "Fo_CidadeNome");
}

void TF_Fornecedor::BB_PaisClick()
{
    Escolhe(&EscolhePais, "Fo_PaisCod", "Fo_PaisNome");
}

void TF_Fornecedor::SB_AnexoClick()
{
    if (!ConfereRegistroNavegando())
        return;
    openScreen(S("TF_VincularDocs"),
               {{S("Ed_Unit"), S("U_Fornecedor")},
                {S("Ed_Codi"), QString::number(CodigoAtual())},
                {S("Ed_TP1"), Tr(S("Fornecedor")) + S(" - ") + consulta().fieldByName(S("Fo_Fantasia")).asString()}},
               this);
}

bool TF_Fornecedor::ValidaDocumento(int tamanho, const char* prefixo)
{
    db::Query& q = consulta();
    const db::Field campo = q.fieldByName(S("Fo_CNPJ"));
    QString numero = TiraPontuacao(campo.asString());
    if (numero.isEmpty())
        return true;
    const bool cpf = tamanho == 11;
    if (cpf && numero.size() < tamanho)
        numero = QString(tamanho - numero.size(), QLatin1Char('0')) + numero;
    const QString formatado = cpf ? numero.mid(0, 3) + S(".") + numero.mid(3, 3) + S(".") + numero.mid(6, 3) + S("-")
                                        + numero.mid(9, 2)
                                  : numero.mid(0, 2) + S(".") + numero.mid(2, 3) + S(".") + numero.mid(5, 3) + S("/")
                                        + numero.mid(8, 4) + S("-") + numero.mid(12, 2);
    // Digits beyond the number's length would be cut off by the pattern: such
    // a number is refused rather than stored shortened.
    const bool valido = numero.size() == tamanho && (cpf ? text::validCpf(formatado) : text::validCnpj(formatado));
    if (valido) {
        q.fieldByName(S("Fo_CNPJ")).setAsString(formatado);
        return true;
    }
    MD.execute(S(prefixo) + Tr(S("INVÁLIDO")), ui::mkInformation, PegaIdioma());
    q.fieldByName(S("Fo_CNPJ")).setAsString(QString());
    return false;
}

bool TF_Fornecedor::ValidaCNPJFornecedor()
{
    return ValidaDocumento(14, "C.N.P.J. - ");
}

bool TF_Fornecedor::ValidaCPFFornecedor()
{
    return ValidaDocumento(11, "C.P.F. - ");
}

bool TF_Fornecedor::ConfereFornecedor()
{
    db::Query& q = consulta();
    // The type first: the number is tested by it. No check moves the focus.
    if (!ConfereObrigatorios({{S("Fo_JurFis"), S("Tipo"), QString()}}))
        return false;
    if (!q.fieldByName(S("Fo_CNPJ")).asString().isEmpty()
        && session().constantes().EdLocPais == QLatin1String("Brasil")) {
        const bool fisica = q.fieldByName(S("Fo_JurFis")).asString() == QLatin1String("FIS");
        if (!(fisica ? ValidaCPFFornecedor() : ValidaCNPJFornecedor()))
            return false;
    }
    return ConfereObrigatorios({{S("Fo_Razao"), S("Nome"), QString()}, {S("Fo_Fantasia"), S("Fantasia"), QString()}});
}

void TF_Fornecedor::ConfereExclusao()
{
    // The accounts payable of the sibling finance programs; the cost lines of
    // this system do not hold a supplier back.
    db::Query& busca = session().geral().qyBusca;
    busca.close();
    busca.SQL = QStringList{S("SELECT Count(0)Qte from CtasPagar"), S("where Cp_ForneCod = :ppFO")};
    busca.paramByName(S("ppFO")).setAsInteger(CodigoAtual());
    busca.open();
    const int qte = busca.fieldByName(S("Qte")).asInteger();
    busca.close();
    if (qte > 0) {
        MD.execute(Tr(S("Fornecedor")) + S(" ") + Tr(S("sendo usado em")) + S(" ") + Tr(S("Contas a Pagar")),
                   ui::mkError, PegaIdioma());
        throw db::SilentAbort();
    }
    ConfirmaExclusao();
}

void AbreFornecedor(QWidget* owner, int codigo)
{
    db::Query& q = session().cad1().qyForn;
    q.close();
    q.SQL = QStringList{S("SELECT * from Fornecedor"), S("where Fo_Codigo = :pp1")};
    q.paramByName(S("pp1")).setAsInteger(codigo);
    q.open();
    struct Fecha {
        db::Query& q;
        ~Fecha() { ui::runGuarded([this] { q.close(); }); }
    } fecha{q};
    TF_Fornecedor f(owner);
    f.MostraModo();
    ui::showModal(f);
}

/*
 * Describes the currency table for the filter, list and edit forms, and implements the edit form.
 * The row holds a country code, while the form shows the country's name and flag, which
 * MostraPaisMoeda looks up again whenever the record is refreshed or a country is picked. Saving
 * first tests that shown name, then the role flags and the international code against the other
 * rows. These lookups share the session's qyBusca, so each one takes its answer out and closes the
 * query before the next begins.
 */
#include "registrations/U_Moeda.h"

#include "data/U_DM_Geral.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>

using namespace Qt::StringLiterals;

using cadastro::ColunaExcel;
using cadastro::ColunaPesquisa;
using ui::DBNavigator;
using cadastro::Valor;

namespace {

// Currencies the rest of the system finds by name or symbol: while such a
// row is edited neither can change.
bool MoedaFixa(const QString& nome, const QString& sigla)
{
    // Either list is enough to fix a row, and the match is on the whole text: "PESO" with the
    // symbol "$" is fixed through its symbol, while "DOLAR CANADENSE" with "CAD" is not. The
    // comparison is case-sensitive, which fits the two fields being entered in upper case.
    static const QStringList nomes{u"REAL"_s, u"DOLAR"_s, u"EURO"_s};
    static const QStringList siglas{u"R$"_s, u"USD"_s, u"$"_s, u"EUR"_s, u"US$"_s};
    return nomes.contains(nome) || siglas.contains(sigla);
}

// The four role flags: a row carries at most one of them.
const char* const kMarcas[] = {"Mo_Local", "Mo_Dolar", "Mo_Euro", "Mo_Inativo"};

} // namespace

cadastro::Registro RegistroMoeda()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyMoeda;
    r.fonte = &dm.DS_Moeda;
    r.modo = &dm.ModoMoeda;
    r.tabela = u"A_Moeda"_s;
    r.chave = u"Mo_Codigo"_s;
    // The outer join keeps a currency whose country code matches no row of Bandeira, such as the 0
    // left by a refused country; an inner join would drop it from the searches and the list.
    r.selecao = {u"SELECT Mo_Codigo, Mo_Nome, Mo_Sigla, Mo_CodInternac, Pais,"_s,
                 u"Mo_CodPais, Mo_Inativo, Mo_Usuario, Mo_UsuData, Mo_UsuHora,"_s,
                 u"Mo_Local, Mo_Dolar, Mo_Euro, Mo_CodSisCarga"_s, u"from A_Moeda"_s,
                 u"LEFT OUTER JOIN Bandeira ON Mo_Codpais = Codigo"_s};
    r.campoNome = u"Mo_Nome"_s;
    r.controleNome = u"DBENomeMoeda"_s;
    r.usuario = u"Mo_Usuario"_s;
    r.data = u"Mo_UsuData"_s;
    r.hora = u"Mo_UsuHora"_s;
    r.formatoHora = u"HH:mm:ss"_s;

    ColunaPesquisa sigla{u"Sigla"_s, Valor::Prefixo, u"where Mo_Sigla Like :Param"_s, u"sigla"_s, {}};
    sigla.aceitaVazio = true;
    r.pesquisa = {
        ColunaPesquisa{u"Nome"_s, Valor::Prefixo, u"where Mo_Nome Like :Param"_s, u"nome"_s, {}},
        sigla,
        ColunaPesquisa{u"País"_s, Valor::Codigo, u"where Mo_CodPais = :Param"_s, u"pais"_s, EscolhePais},
        ColunaPesquisa{u"Todos"_s, Valor::Todos, u"where Mo_Codigo > 0 "_s, QString(), {}},
    };
    r.pesquisaInicial = 3;
    r.ordens = {{u"Nome"_s, u"Order by Mo_Nome"_s}, {u"Sigla"_s, u"Order by Mo_Sigla"_s}};
    r.ordemInicial = 0;
    r.vida = cadastro::VidaConsulta::CadaPesquisa;
    r.incluirInsere = false;
    r.separadorPesquisa = u": "_s;
    r.separadorOrdem = u" "_s;

    r.lista = {{u"Mo_Sigla"_s, u"Sigla"_s, 70, false},
               {u"Mo_Nome"_s, u"Nome"_s, 220, false},
               {u"Pais"_s, u"País"_s, 200, false}};
    r.localiza = {{u"nome"_s, u"Mo_Nome"_s}, {u"sigla"_s, u"Mo_Sigla"_s}, {u"pais"_s, u"Pais"_s}};
    r.tituloLista = {u"Moeda"_s, u"Procura"_s};
    r.excel = {ColunaExcel{u"Mo_Sigla"_s, u"Sigla"_s, {}, 0}, ColunaExcel{u"Mo_Nome"_s, u"Nome"_s, {}, 0},
               ColunaExcel{u"Pais"_s, u"País"_s, {}, 0}};
    r.direitos.excluir.clear();

    // The country is required too; it is tested on the name the form shows
    // (ConfereGravacao), after these.
    r.obrigatorios = {{u"Mo_Nome"_s, u"Nome"_s, u"DBENomeMoeda"_s}, {u"Mo_Sigla"_s, u"Sigla"_s, u"DBESiglaMoeda"_s}};
    r.duplicidades = {cadastro::Duplicidade{u"Mo_Nome"_s, u"DBENomeMoeda"_s},
                      cadastro::Duplicidade{u"Mo_Sigla"_s, u"DBESiglaMoeda"_s, {u"Sigla"_s, u"já existe"_s}}};
    // Currencies are never deleted.
    r.botoes = {DBNavigator::nbInsert, DBNavigator::nbEdit, DBNavigator::nbPost, DBNavigator::nbCancel};
    // A new row starts with false rather than NULL in the flags. Older rows may still hold NULL,
    // which is why the search in SB_PaisIncClick accepts both for an active currency.
    r.valoresNovos = {{u"Mo_Inativo"_s, false}, {u"Mo_Local"_s, false}, {u"Mo_Dolar"_s, false}, {u"Mo_Euro"_s, false}};
    r.editarExigeRegistro = true;
    r.focoDepois = u"DBEdit5"_s;
    r.fechaAoSair = true;
    return r;
}

TF_Moeda::TF_Moeda(QWidget* owner) : TF_Cadastro(RegistroMoeda(), owner)
{
    setObjectName(u"F_Moeda"_s);
    setWindowTitle(u"Moeda"_s);

    DBENomeMoeda = Campo("DBENomeMoeda", "Mo_Nome", ui::DBEdit::Upper);
    DBESiglaMoeda = Campo("DBESiglaMoeda", "Mo_Sigla", ui::DBEdit::Upper);
    DBEdit5 = Campo("DBEdit5", "Mo_CodInternac", ui::DBEdit::Upper);
    Label3 = ui::named(new QLabel(u"Código Internacional"_s, Conteudo), "Label3");
    E_Pais = ui::named(new QLineEdit(Conteudo), "E_Pais");
    // The text is derived from Mo_CodPais and is not typed. ConfereGravacao relies on this: a name
    // in the box means that the code was found in Bandeira.
    E_Pais->setReadOnly(true);
    ImgPais = ui::named(new QLabel(Conteudo), "ImgPais");
    ImgPais->setFixedSize(60, 34);
    ImgPais->setFrameShape(QFrame::StyledPanel);
    ImgPais->setAlignment(Qt::AlignCenter);
    SB_PaisInc = ui::textButton(Conteudo, "SB_PaisInc", u"País"_s, u"Definir País"_s);
    DBCB_Local = Marca("DBCB_Local", u"Nacional"_s, "Mo_Local");
    DBCB_Dolar = Marca("DBCB_Dolar", u"USD"_s, "Mo_Dolar");
    DBCB_Euro = Marca("DBCB_Euro", u"EUR"_s, "Mo_Euro");
    DBCB_Inativo = Marca("DBCB_Inativo", u"INATIVO"_s, "Mo_Inativo");

    auto* grade = new QGridLayout(Conteudo);
    grade->addWidget(new QLabel(u"Nome"_s, Conteudo), 0, 0);
    grade->addWidget(DBENomeMoeda, 0, 1, 1, 2);
    grade->addWidget(new QLabel(u"Sigla"_s, Conteudo), 1, 0);
    grade->addWidget(DBESiglaMoeda, 1, 1);
    grade->addWidget(Label3, 2, 0);
    grade->addWidget(DBEdit5, 2, 1);
    grade->addWidget(SB_PaisInc, 3, 0);
    auto* pais = new QHBoxLayout;
    pais->addWidget(E_Pais, 1);
    pais->addWidget(ImgPais);
    grade->addLayout(pais, 3, 1, 1, 2);
    auto* marcas = new QHBoxLayout;
    for (ui::DBCheckBox* m : {DBCB_Local, DBCB_Dolar, DBCB_Euro, DBCB_Inativo})
        marcas->addWidget(m);
    marcas->addStretch();
    grade->addLayout(marcas, 4, 0, 1, 3);
    grade->setColumnStretch(2, 1);
    grade->setRowStretch(5, 1);

    connect(SB_PaisInc, &QToolButton::clicked, this, ui::guard([this] { SB_PaisIncClick(); }));
    // Paired with kMarcas by index, so both arrays must keep the same order. If they differed,
    // MarcaClick would take another column for the ticked one and clear the flag the user has just
    // set.
    ui::DBCheckBox* const caixas[] = {DBCB_Local, DBCB_Dolar, DBCB_Euro, DBCB_Inativo};
    for (int i = 0; i < 4; ++i)
        connect(caixas[i], &QCheckBox::clicked, this,
                ui::guard([this, m = caixas[i], campo = kMarcas[i]] { MarcaClick(m, campo); }));
    resize(520, 380);
    pronto();
}

void TF_Moeda::FormShow()
{
    TF_Cadastro::FormShow();
    // Translated as two separate words and joined here. ConfereMarcasMoeda reuses this label's
    // text in its message about a repeated code.
    Label3->setText(Tr(u"Código"_s) + u" "_s + Tr(u"Internacional"_s));
}

// Reads the country code from the current row and fetches its name and flag from Bandeira. Both
// widgets are cleared first, so a row with no country, or with an unknown one, does not keep
// showing the country of the row before it.
void TF_Moeda::MostraPaisMoeda()
{
    ImgPais->clear();
    E_Pais->clear();
    db::Query& q = consulta();
    // While browsing an empty result there is no row to read, so the code falls to 0. When a new
    // currency is being inserted into that same empty result, Navegando() is false and the field
    // is read although isEmpty() may still be true.
    const bool temLinha = q.active() && (!Navegando() || !q.isEmpty()); // a new row of an empty result too
    const int pais = temLinha ? q.fieldByName(u"Mo_CodPais"_s).asInteger() : 0;
    db::Query& busca = session().geral().qyBusca;
    busca.close();
    busca.SQL = QStringList{u"SELECT Codigo, Bandeira, Pais from Bandeira"_s, u"where Codigo = :pp1"_s};
    busca.paramByName(u"pp1"_s).setAsInteger(pais);
    busca.open();
    // Code 0 stands for no country, as SB_PaisIncClick stores it, so even a Bandeira row numbered
    // 0 would show nothing.
    if (!busca.isEmpty() && busca.fieldByName(u"Codigo"_s).asInteger() > 0) {
        QPixmap pm;
        // A missing or unreadable picture leaves the flag empty, but the name below is still
        // shown. The label is 60 x 34 and the picture gets 56 x 30, leaving room for the frame: a
        // flag of 90 x 60 becomes 45 x 30.
        if (pm.loadFromData(busca.fieldByName(u"Bandeira"_s).value().toByteArray()))
            ImgPais->setPixmap(
                pm.scaled(ImgPais->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        E_Pais->setText(busca.fieldByName(u"Pais"_s).asString());
    }
    busca.close();
}

// Acts when a box is ticked, not when it is unticked, so a row may carry no role at all. It hangs
// on clicked, which Qt emits for the user's click and not when a value is set from code, so
// clearing the other flags does not call it again.
void TF_Moeda::MarcaClick(ui::DBCheckBox* marcada, const char* campoMarcado)
{
    db::Query& q = consulta();
    if (Navegando() || !q.active() || !marcada->isChecked())
        return;
    for (const char* campo : kMarcas)
        if (qstrcmp(campo, campoMarcado) != 0)
            q.fieldByName(QString::fromUtf8(campo)).setAsBoolean(false);
}

// Writes the picked country into the row, then looks for another active currency with the same
// country. On a conflict the code goes back to 0, not to the country the row had before; the name
// box then turns blank and ConfereGravacao refuses the save until a country is picked.
void TF_Moeda::SB_PaisIncClick()
{
    if (Navegando()) {
        MD.execute(cadastro::textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."), ui::mkInformation,
                   PegaIdioma());
        return;
    }
    QString codigo, nome;
    if (EscolhePais(this, codigo, nome)) {
        db::Query& q = consulta();
        q.fieldByName(u"Mo_CodPais"_s).setAsInteger(codigo.toInt());
        // One active currency per country. The row itself is left out: giving
        // a currency the country it already has is no second currency. A
        // flag never set reads as false, so such a row counts as active.
        db::Query& busca = session().geral().qyBusca;
        busca.close();
        busca.SQL = QStringList{u"SELECT Mo_Codigo from A_Moeda"_s, u"where Mo_CodPais = :pp1"_s,
                                u"and (Mo_Inativo = :pp2 or Mo_Inativo IS NULL)"_s, u"and Mo_Codigo <> :pp3"_s};
        busca.paramByName(u"pp1"_s).setAsInteger(codigo.toInt());
        busca.paramByName(u"pp2"_s).setAsBoolean(false);
        busca.paramByName(u"pp3"_s).setAsInteger(CodigoAtual());
        busca.open();
        // The answer is copied out before the close because MostraPaisMoeda, called at the end,
        // puts its own statement into this same query.
        const bool existe = !busca.isEmpty();
        busca.close();
        if (existe) {
            q.fieldByName(u"Mo_CodPais"_s).setAsInteger(0);
            MD.execute(Tr(u"Este conjunto já existe"_s) + u":  "_s + Tr(u"Moeda"_s) + u"/"_s + Tr(u"País"_s),
                       ui::mkInformation, PegaIdioma());
        }
    }
    // Runs after a cancelled lookup too, where it merely redraws the country the row already has.
    MostraPaisMoeda();
}

// Tests the name on the form instead of the code in the row, so a code that Bandeira does not know
// is refused like a missing one. The flag checks, which query the table and may change the row,
// run after this test has passed.
bool TF_Moeda::ConfereGravacao()
{
    if (E_Pais->text().trimmed().isEmpty()) {
        MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"País"_s), ui::mkInformation, PegaIdioma());
        E_Pais->setFocus();
        return false;
    }
    return ConfereMarcasMoeda();
}

// Collects the result in ok instead of returning at the first failure, so one save attempt tells
// the user about all the conflicts together.
bool TF_Moeda::ConfereMarcasMoeda()
{
    db::Query& q = consulta();
    db::Query& busca = session().geral().qyBusca;
    const int codigo = CodigoAtual();
    // Tells whether another row holds the value. The statement must name :pp1 for the value and
    // :pp2 for this row's own key; without that exclusion, saving an unchanged currency would find
    // itself and be refused.
    auto existe = [&](const QStringList& sql, const QVariant& valor) {
        busca.close();
        busca.SQL = sql;
        busca.paramByName(u"pp1"_s).setValue(valor);
        busca.paramByName(u"pp2"_s).setAsInteger(codigo);
        busca.open();
        const bool achou = !busca.isEmpty();
        busca.close();
        return achou;
    };
    bool ok = true;
    struct Papel {
        const char* campo;
        QString mensagem;
    };
    // Mo_Inativo is left out on purpose of this list: any number of currencies may be inactive,
    // while each of these roles belongs to a single row.
    const Papel papeis[] = {
        {"Mo_Local", Tr(u"Já Existe"_s) + u" "_s + Tr(u"Moeda"_s) + u" "_s + Tr(u"Local"_s)},
        {"Mo_Dolar", Tr(u"Já Existe"_s) + u" "_s + Tr(u"Moeda"_s) + u" USD"_s},
        {"Mo_Euro", Tr(u"Já Existe"_s) + u" "_s + Tr(u"Moeda"_s) + u" EUR"_s},
    };
    for (const Papel& p : papeis) {
        const db::Field marca = q.fieldByName(QString::fromUtf8(p.campo));
        if (!marca.asBoolean())
            continue;
        // The column is one of the fixed list above, never a typed text.
        if (existe({u"SELECT Mo_Codigo from A_Moeda"_s,
                    u"where "_s + QString::fromUtf8(p.campo) + u" = :pp1 and Mo_Codigo <> :pp2"_s},
                   true)) {
            // Clearing the flag settles the conflict: if currency 2 is the dollar and currency 7
            // is saved with Mo_Dolar ticked, 7 loses the tick and this save is refused, but the
            // next one passes this test.
            MD.execute(p.mensagem, ui::mkInformation, PegaIdioma());
            marca.setAsBoolean(false);
            ok = false;
        }
    }
    // An empty code is no code: it is stored as NULL and shared by any number of rows.
    const QString internacional = q.fieldByName(u"Mo_CodInternac"_s).asString();
    if (!internacional.isEmpty()
        && existe({u"SELECT Mo_Codigo from A_Moeda"_s, u"where Mo_CodInternac = :pp1"_s, u"and   Mo_Codigo <> :pp2"_s},
                  internacional)) {
        // Unlike a flag, the repeated code stays in the field for the user to correct, so saving
        // again unchanged is refused again.
        MD.execute(Label3->text() + u"  "_s + Tr(u"já existe"_s), ui::mkInformation, PegaIdioma());
        ok = false;
    }
    return ok;
}

// Both fields are enabled first on any button, since an earlier edit of a fixed currency may have
// left them locked.
void TF_Moeda::DepoisDaAcao(DBNavigator::Button button)
{
    DBENomeMoeda->setEnabled(true);
    DBESiglaMoeda->setEnabled(true);
    // The state is tested besides the button because pressing Edit does not prove that the row
    // entered editing. Inserting locks nothing, so a new currency can be given any name and
    // symbol.
    if (button == DBNavigator::nbEdit && consulta().state() == db::DsState::Edit
        && MoedaFixa(DBENomeMoeda->text(), DBESiglaMoeda->text())) {
        DBENomeMoeda->setEnabled(false);
        DBESiglaMoeda->setEnabled(false);
    }
}

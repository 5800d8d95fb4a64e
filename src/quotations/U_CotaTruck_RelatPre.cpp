/*
 * Runs the filter screen of the quotations report and turns its choices into the SQL of the list.
 * A description built once gives the shared report frame the base query, search keys, date kinds,
 * groups, orders and grid; the constructor hands it over and then adds a follow-up box. On a
 * search, ConfereFiltro checks the fields, MontaLista refreshes the server date, Filtro copies the
 * widgets into a FiltroCotaRelat, and MontaPesquisaCotaRelat writes that into the query. Positions
 * carry the meaning throughout: the enums of FiltroCotaRelat must keep the order of the
 * description's lists.
 */
#include "quotations/U_CotaTruck_RelatPre.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Relat.h"
#include "quotations/U_CotaTruck_RelatExcel.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/text/Format.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "quotations/U_CotaTruck.h"
#include "quotations/U_CotaTruckProcura.h"
#include "quotations/U_CotaTruck_Relat.h"
#include "registrations/U_CliFollowUp.h"
#include "periodo/RelatorioPeriodo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace relatorio {

namespace {

// An order read as written on both engines: with no period narrowing the
// list, SQLite walks the column's index and meets the first page at once.
Ordem OrdemCota(const QString& texto, const QString& coluna)
{
    Ordem o{texto, u"Order by "_s + coluna};
    o.comoEscrita = true;
    return o;
}

// Fills the description by position, so moving an entry means moving its enum value too: `datas`
// follows FiltroCotaRelat::Data, `opcoes` follows Chave, and `grupos` is read back as status
// first, trip type second.
Descricao MontaDescricaoCotas()
{
    Descricao d;
    d.barraLista = true;
    d.titulo = u"TRUCK - Cotação Relatório"_s;
    d.tituloLista = u"Cotação"_s;
    d.contados = u"Qtd"_s;
    // The unary plus keeps the key test off the indexes, so a typed number
    // is read through the number's own index.
    d.base = {u"SELECT"_s,
              u"Cot_Codigo, Cot_IncluData, Cot_ClienteNome,"_s,
              u"Cot_Numero, Cot_Status, Cot_TipoExpImp,"_s,
              u"Cot_OriNome, Cot_TermOriNome, Cot_ClienteCod,"_s,
              u"Cot_DesNome, Cot_TermDesNome"_s,
              u"from S_CotaTruck"_s,
              u"where +Cot_Codigo > 0"_s};
    // "Todos" sets no period (the filter hands no date kind).
    d.datas = {{u"Inclusão"_s, LinhasPeriodo(u"Cot_IncluData"_s)},
               {u"Transferência"_s, LinhasPeriodo(u"Cot_Transf_Data"_s)},
               {u"Todos"_s, {}}};
    Opcao numero{u"Cotação"_s, Cadastro::Nenhum, {}, u"Cot_Numero"_s};
    numero.comPeriodo = true;
    Opcao todos{u"Todos"_s, Cadastro::Nenhum, {}, {}};
    todos.semValor = true;
    // An entry's place here is its Chave value. SB_PesqClick picks the registration to look up
    // with it, so key 4, "Origem - Local", must stay the fifth entry to open the ports.
    d.opcoes = {
        numero,
        OpcaoCodigo(u"Cliente"_s, Cadastro::Cliente, u"Cot_ClienteCod"_s),
        OpcaoCodigo(u"Vendedor"_s, Cadastro::Vendedor, u"Cot_VendCod"_s),
        OpcaoCodigo(u"Customer"_s, Cadastro::Usuario, u"Cot_CustCod"_s),
        OpcaoCodigo(u"Origem - Local"_s, Cadastro::Porto, u"Cot_OriCod"_s),
        OpcaoCodigo(u"Destino - Local"_s, Cadastro::Porto, u"Cot_DesCod"_s),
        OpcaoCodigo(u"Origem - Terminal"_s, Cadastro::Terminal, u"Cot_TermOriCod"_s),
        OpcaoCodigo(u"Destino - Terminal"_s, Cadastro::Terminal, u"Cot_TermDesCod"_s),
        // Either follow-up user.
        {u"Follow-up Nome"_s, Cadastro::Usuario, {u"and (Cot_FUPcod1 = :pp1"_s, u"   or Cot_FUPcod2 = :pp1)"_s}, {}},
        todos,
    };
    // The first three choices of a group share one condition and differ only in the value for its
    // parameter: choice 1 of the status stands for "Book". The fourth has no lines, so it narrows
    // nothing.
    const QStringList situacao{u"and Cot_Status = :ppSit"_s};
    const QStringList viagem{u"and Cot_TipoExpImp = :ppVg"_s};
    d.grupos = {{u"RG_Situacao"_s, u"Situação"_s, {u"Cotação"_s, u"Book"_s, u"Cancelado"_s, u"Todos"_s}, 3,
                 {situacao, situacao, situacao, {}}, u"ppSit"_s, {u"Cota"_s, u"Book"_s, u"Canc"_s}},
                {u"RG_Viagem"_s, u"Viagem"_s, {u"Importação"_s, u"Exportação"_s, u"Interno / Nacional"_s, u"Todos"_s},
                 3, {viagem, viagem, viagem, {}}, u"ppVg"_s, {u"imp"_s, u"exp"_s, u"nac"_s}}};
    d.ordens = {OrdemCota(u"Cotação"_s, u"Cot_Numero"_s), OrdemCota(u"Cliente"_s, u"Cot_ClienteNome"_s)};
    // The status must stay the fourth column, because its colour is attached below through index
    // 3.
    d.grade = {{u"Cot_Numero"_s, u"Número"_s, 70},
               {u"Cot_IncluData"_s, u"Data"_s, 70, true},
               {u"Cot_ClienteNome"_s, u"Cliente"_s, 197},
               {u"Cot_Status"_s, u"Status"_s, 43},
               {u"Cot_OriNome"_s, u"Origem"_s, 120},
               {u"Cot_TermOriNome"_s, u"Origem"_s, 120},
               {u"Cot_DesNome"_s, u"Destino"_s, 120},
               {u"Cot_TermDesNome"_s, u"Destino"_s, 120}};
    // The status in its colour.
    d.grade[3].cor = [](db::Query& q, int row) {
        // The field is found by name in the query; if it is not there, an invalid colour is
        // returned instead of reading a wrong column.
        const int i = q.fieldIndex(u"Cot_Status"_s);
        return i < 0 ? QColor() : CorStatusCotacao(q.valueAt(row, i).toString());
    };
    // The description outlives any one search, so it holds functions that ask the session for the
    // query and source at each use, not references taken when it was built.
    d.consulta = []() -> db::Query& { return session().relat().qyCota; };
    d.fonte = []() -> db::DataSource& { return session().relat().DS_Cota; };
    d.botaoAbrir = u"SB_AbrirProcesso"_s;
    d.legendaAbrir = u"Cotação"_s;
    d.dicaAbrir = u"Visualiza Cotação"_s;
    d.campoAbrir = u"Cot_Codigo"_s;
    d.abre = [](QWidget* lista, int codigo) {
        // Codes start at 1 in this list (the base query asks for keys above 0), so 0 means no row
        // to open and the list is left as it is.
        if (codigo < 1)
            return;
        AbreCotacao(codigo, lista);
        // The same search again, so what the editor changed shows at once.
        db::Query& q = session().relat().qyCota;
        // Closing and opening runs the statement already in the query again. The cursor then goes
        // to the first row, not back to the quotation that was open.
        q.close();
        q.open();
        q.first();
    };
    d.escolher = true;
    PlanilhaCotas(d);
    return d;
}

} // namespace

// Built on the first call and kept until the program ends, so the reference may be held by every
// filter and search that uses it.
const Descricao& DescricaoCotas()
{
    static const Descricao d = MontaDescricaoCotas();
    return d;
}

} // namespace relatorio

void MontaPesquisaCotaRelat(const FiltroCotaRelat& f, db::Query& q)
{
    relatorio::Escolha e;
    // TodasDatas is 2 in the enum but goes to the frame as -1, no date kind; 0 (inclusion) and 1
    // (transfer) pass unchanged.
    e.data = f.data == FiltroCotaRelat::TodasDatas ? -1 : f.data;
    e.de = f.de;
    e.ate = f.ate;
    e.opcao = f.chave;
    // Code and text are both handed over whatever the key. For a client the text is the name
    // shown, and for a typed number the code is 0.
    e.codigo = f.codigo;
    e.texto = f.numero;
    // Same order as the description's groups: status, then trip type. Swapped, a status choice
    // would select a trip type.
    e.grupos = {f.situacao, f.viagem};
    // Only 1 means client name; any other index, also -1 for nothing selected, falls back to the
    // number.
    e.ordem = f.ordem == 1 ? 1 : 0;
    relatorio::MontaPesquisa(relatorio::DescricaoCotas(), e, q, [&f](db::Query& c) {
        // The added lines begin with "and", which relies on the where of the base query. The
        // brackets keep the "or" between the two follow-up dates from letting rows past the other
        // conditions. Overdue is strictly before today: a follow-up due today is left out here and
        // found by "Hoje".
        if (f.follow == u"Vencidas"_s) {
            c.SQL << u"and (Cot_FUPData1 < :Dt"_s << u"  or Cot_FUPData2 < :Dt)"_s;
            c.paramByName(u"Dt"_s).setAsDate(f.hoje);
        } else if (f.follow == u"Hoje"_s) {
            c.SQL << u"and (Cot_FUPData1 = :Dt"_s << u"  or Cot_FUPData2 = :Dt)"_s;
            c.paramByName(u"Dt"_s).setAsDate(f.hoje);
        } else if (f.follow == u"Todos"_s) {
            // Either follow-up date set, on the layer's terms for the empty date.
            c.SQL << u"and ("_s + db::dateSetSql(u"Cot_FUPData1"_s, u"DtVazia"_s)
                  << u"  or "_s + db::dateSetSql(u"Cot_FUPData2"_s, u"DtVazia"_s) + u")"_s;
            // One parameter serves both halves, since each names DtVazia.
            c.paramByName(u"DtVazia"_s).setAsDate(db::emptyDate());
        } else if (f.follow == u"Ate"_s) {
            c.SQL << u"and (Cot_FUPData1 <= :Dt"_s << u"  or Cot_FUPData2 <= :Dt)"_s;
            c.paramByName(u"Dt"_s).setAsDate(f.dtAte);
        } else if (f.follow == u"Periodo"_s) {
            // Both ends count, and one and the same date must lie inside. For a period from the
            // 10th to the 20th, follow-ups on the 5th and the 25th do not match, although together
            // they span it.
            c.SQL << u"and ((Cot_FUPData1 >= :DtDe"_s << u"  and Cot_FUPData1 <= :DtAte)"_s
                  << u"  or (Cot_FUPData2 >= :DtDe"_s << u"  and Cot_FUPData2 <= :DtAte))"_s;
            c.paramByName(u"DtDe"_s).setAsDate(f.dtDe);
            c.paramByName(u"DtAte"_s).setAsDate(f.dtAte);
        }
    });
}

TF_CotaTruck_RelatPre::TF_CotaTruck_RelatPre(QWidget* owner)
    : relatorio::TF_RelatorioPre(relatorio::DescricaoCotas(), "F_CotaTruck_RelatPre", owner)
{
    // The frame's widgets under this screen's names and captions.
    RG_Pesquisa = named(RG_Opcao, "RG_Pesquisa");
    RG_Pesquisa->setTitle(u"Pesquisar"_s);
    // The form opens with the widest search: every key here, and all dates below.
    RG_Pesquisa->setItemIndex(FiltroCotaRelat::Todos);
    GB_Nome->setTitle(u"Todos"_s);
    // The name box shows the word in the user's language, as the key does.
    Ed_Nome->setText(Tr(u"TODOS"_s));
    SB_Chama = named(SB_Pesq, "SB_Chama");
    Ed_Codi = named(L_Cod, "Ed_Codi");
    RG_Data->setTitle(u"Datas"_s);
    RG_Data->setItemIndex(FiltroCotaRelat::TodasDatas);
    GB_Periodo = named(GroupBox1, "GB_Periodo");
    // Only labels that read exactly "De" or "Até" get the colon; other labels in the box keep
    // their text.
    for (QLabel* l : GB_Periodo->findChildren<QLabel*>())
        if (l->text() == u"De"_s || l->text() == u"Até"_s)
            l->setText(l->text() + u":"_s);
    RG_Situacao = Grupos.at(0);
    RG_Viagem = Grupos.at(1);
    // The text given here is no follow-up kind. It does no harm to the search because Filtro reads
    // the field only while the box is ticked, and a tick by the user rewrites or clears it first.
    EdFollow = named(new QLineEdit(u"EdFollow"_s, this), "EdFollow");
    EdFollow->hide();
    CB_FollowUp = named(new QCheckBox(u"Follow-up"_s, ScrollBox1->widget()), "CB_FollowUp");
    if (auto* caixa = qobject_cast<QVBoxLayout*>(ScrollBox1->widget()->layout()))
        caixa->addWidget(CB_FollowUp);

    connect(RG_Data, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_DataClick(); }));
    // `clicked` fires on the user's click but not on setChecked, so unticking the box inside the
    // handler does not call it again.
    connect(CB_FollowUp, &QCheckBox::clicked, this, ui::guard([this] { CB_FollowUpClick(); }));
    registerTexts();
}

// The frame's own FormShow runs first, and the captions are set after it so that these texts are
// the ones that remain.
void TF_CotaTruck_RelatPre::FormShow()
{
    TF_RelatorioPre::FormShow();
    // Called by hand because the date kind was preset without a click; this brings the period
    // fields in line with it.
    RG_DataClick();
    setWindowTitle(u"TRUCK - "_s + Tr(u"Cotação"_s) + u" "_s + Tr(u"Relatório"_s));
    const QString local = Tr(u"Local"_s);
    const QString terminal = Tr(u"Terminal"_s);
    const QString origem = Tr(u"Origem"_s);
    const QString destino = Tr(u"Destino"_s);
    // The two-word captions are translated word by word and joined. They are later read back with
    // itemText for the name box, the lookup's title and the message about a missing choice.
    RG_Pesquisa->item(FiltroCotaRelat::OriLocal)->setText(origem + u" - "_s + local);
    RG_Pesquisa->item(FiltroCotaRelat::DesLocal)->setText(destino + u" - "_s + local);
    RG_Pesquisa->item(FiltroCotaRelat::OriTerminal)->setText(origem + u" - "_s + terminal);
    RG_Pesquisa->item(FiltroCotaRelat::DesTerminal)->setText(destino + u" - "_s + terminal);
    RG_Pesquisa->item(FiltroCotaRelat::FollowNome)->setText(u"Follow-up "_s + Tr(u"Nome"_s));
    RG_Viagem->item(2)->setText(NomeViagem(u"nac"_s));
}

void TF_CotaTruck_RelatPre::RG_DataClick()
{
    relatorio::HabilitaPeriodo(RG_Data->itemIndex() != FiltroCotaRelat::TodasDatas, DateEdit1, DateEdit2,
                               {CheckBox1, CheckBox2, CheckBox3, CheckBox4});
}

void TF_CotaTruck_RelatPre::RG_OpcaoClick()
{
    const int chave = RG_Pesquisa->itemIndex();
    GB_Nome->setTitle(RG_Pesquisa->itemText(chave));
    SB_Chama->setEnabled(true);
    Ed_Nome->clear();
    Ed_Codi->clear();
    // Typing is allowed only for a quotation number; otherwise the name must match the code set by
    // the lookup.
    Ed_Nome->setReadOnly(true);
    if (chave == FiltroCotaRelat::Cotacao) {
        SB_Chama->setEnabled(false);
        Ed_Nome->setReadOnly(false);
        Ed_Nome->setFocus();
    } else if (chave == FiltroCotaRelat::Todos) {
        SB_Chama->setEnabled(false);
    } else {
        SB_ChamaClick();
    }
}

void TF_CotaTruck_RelatPre::SB_PesqClick()
{
    const int chave = RG_Pesquisa->itemIndex();
    if (chave <= FiltroCotaRelat::Cotacao || chave >= FiltroCotaRelat::Todos)
        return;
    // Emptied before the lookup, so the earlier choice does not linger beside the new one.
    Ed_Nome->clear();
    Ed_Codi->clear();
    QString titulo = RG_Pesquisa->itemText(chave);
    if (chave == FiltroCotaRelat::Cliente || chave == FiltroCotaRelat::Vendedor)
        titulo = Tr(titulo);
    relatorio::EscolheCadastro(this, descricao().opcoes[size_t(chave)].cadastro, titulo, Ed_Codi, Ed_Nome);
}

// Qt has already changed the tick when this runs, so a ticked box means the user has just asked
// for a follow-up condition. Every path that ends without a kind goes through `limpa`, leaving
// box, caption and hidden kind in agreement.
void TF_CotaTruck_RelatPre::CB_FollowUpClick()
{
    // Reset before anything else, so a kind that sets no dates, or only the end date, keeps none
    // from an earlier choice.
    DtDe = QDate();
    DtAte = QDate();
    const auto limpa = [this] {
        CB_FollowUp->setChecked(false);
        CB_FollowUp->setText(u"Follow-up"_s);
        EdFollow->clear();
    };
    if (!CB_FollowUp->isChecked()) {
        limpa();
        return;
    }
    TF_CliFollowUp escolha(this);
    ui::showModal(escolha);
    if (escolha.RetornoFollowUp.isEmpty()) {
        limpa();
        return;
    }
    switch (escolha.RG_Opcao->itemIndex()) {
    case TF_CliFollowUp::Vencidas:
        CB_FollowUp->setText(Tr(u"Vencidas"_s));
        // The caption is translated for the user, while the hidden field keeps a fixed word.
        // MontaPesquisaCotaRelat compares that word exactly, so it must not be translated.
        EdFollow->setText(u"Vencidas"_s);
        break;
    case TF_CliFollowUp::Hoje:
        // Refreshes the server date before the caption shows it. The search does not use this
        // caption: MontaLista refreshes the date again when it runs.
        PegaDataServidor();
        CB_FollowUp->setText(text::formatDate(session().constantes().HojeServidor));
        EdFollow->setText(u"Hoje"_s);
        break;
    case TF_CliFollowUp::Todos:
        CB_FollowUp->setText(Tr(u"Todos"_s));
        EdFollow->setText(u"Todos"_s);
        break;
    case TF_CliFollowUp::AteDia:
        CB_FollowUp->setText(Tr(u"Até"_s) + u": "_s + escolha.DateEditAte->dateText());
        EdFollow->setText(u"Ate"_s);
        DtAte = escolha.DateEditAte->value();
        break;
    case TF_CliFollowUp::Periodo:
        CB_FollowUp->setText(escolha.DateEditDe->value().toString(u"dd/MM/yy"_s) + u" - "_s
                             + escolha.DateEditAte->value().toString(u"dd/MM/yy"_s));
        EdFollow->setText(u"Periodo"_s);
        DtDe = escolha.DateEditDe->value();
        DtAte = escolha.DateEditAte->value();
        break;
    default:
        limpa();
    }
}

// False stops the search with the focus on the field to correct. The period is checked only when a
// date kind is chosen, as its fields are disabled otherwise.
bool TF_CotaTruck_RelatPre::ConfereFiltro()
{
    const int data = RG_Data->itemIndex();
    if (data != FiltroCotaRelat::TodasDatas && !ValidaPeriodo(DateEdit1->dateText(), DateEdit2->dateText()).isEmpty()) {
        DateEdit1->setFocus();
        return false;
    }
    // Whatever the date kind: a key with nothing chosen never reaches the search.
    const int chave = RG_Pesquisa->itemIndex();
    // A number needs only its text, while a registration needs both name and code: a name with an
    // empty code is refused.
    if (chave != FiltroCotaRelat::Todos && (Ed_Nome->text().isEmpty()
                                            || (chave != FiltroCotaRelat::Cotacao && Ed_Codi->text().isEmpty()))) {
        MD.execute(TF_Msg::caption(session().msg().Ms_NecEscolher) + u" "_s + RG_Pesquisa->itemText(chave),
                   ui::mkInformation, PegaIdioma());
        Ed_Nome->setFocus();
        return false;
    }
    return true;
}

FiltroCotaRelat TF_CotaTruck_RelatPre::Filtro() const
{
    FiltroCotaRelat f;
    // Keeps the index inside the enum: with nothing selected, -1 becomes 0, the number key.
    f.chave = qBound(0, RG_Pesquisa->itemIndex(), int(FiltroCotaRelat::Todos));
    f.numero = Ed_Nome->text();
    // An empty or non-numeric code gives 0.
    f.codigo = Ed_Codi->text().toInt();
    f.data = qBound(0, RG_Data->itemIndex(), int(FiltroCotaRelat::TodasDatas));
    f.de = DateEdit1->value();
    f.ate = DateEdit2->value();
    f.situacao = RG_Situacao->itemIndex();
    // Unticked, the kind is empty and adds no condition, whatever the hidden field still holds.
    f.follow = CB_FollowUp->isChecked() ? EdFollow->text() : QString();
    // Takes the date the session holds without refreshing it, so PegaDataServidor must have been
    // called before.
    f.hoje = session().constantes().HojeServidor;
    f.dtDe = DtDe;
    f.dtAte = DtAte;
    f.viagem = RG_Viagem->itemIndex();
    f.ordem = RG_Ordenar->itemIndex();
    return f;
}

std::unique_ptr<relatorio::TF_RelatorioLista> TF_CotaTruck_RelatPre::NovaLista()
{
    return std::make_unique<TF_CotaTruck_Relat>(this);
}

// Describes the search from the widgets, since the follow-up is not part of the frame's choice.
// Its caption already tells the kind or the dates, and is added to the status line only when
// ticked.
void TF_CotaTruck_RelatPre::DescreveFiltro(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha&)
{
    lista.L_pp1->setText(Tr(u"Pesquisar"_s) + u": "_s + RG_Pesquisa->itemText(RG_Pesquisa->itemIndex()));
    QString situacao = Tr(u"Situação"_s) + u": "_s + RG_Situacao->itemText(RG_Situacao->itemIndex());
    if (CB_FollowUp->isChecked())
        situacao += u" - Follow Up: "_s + CB_FollowUp->text();
    lista.L_pp2->setText(situacao);
}

void TF_CotaTruck_RelatPre::PreparaLista(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha&)
{
    lista.setWindowTitle(windowTitle());
}

// The frame's choice is ignored in favour of Filtro, which also carries the follow-up. The server
// date is refreshed first because Filtro copies it for "Vencidas" and "Hoje".
bool TF_CotaTruck_RelatPre::MontaLista(const relatorio::Escolha&, db::Query& q)
{
    PegaDataServidor();
    MontaPesquisaCotaRelat(Filtro(), q);
    return true;
}

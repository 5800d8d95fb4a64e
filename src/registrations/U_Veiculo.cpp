/*
 * Describes the vehicle table S_Veiculo to the shared registration code and builds the vehicle's
 * edit form on that description. RegistroVeiculo supplies the searches, list columns, required
 * fields and deletion check, and AgendaVeiculo does the same for the vehicle's memo. The form's
 * lookups for type, driver and cities write codes and names into the current row of the query, and
 * the base class handles the rest of the registration. While a vehicle is being inserted, leaving
 * the type field checks that no other vehicle has that type and cancels the insertion if one does.
 */
#include "registrations/U_Veiculo.h"

#include "data/U_DM_Geral.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_TipoVeiculoProcura.h"
#include "registrations/U_VeiculoAgenda.h"
#include "registrations/U_VeiculoExcel.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

using cadastro::ColunaPesquisa;
using cadastro::Valor;

namespace {

} // namespace

// Puts together the description from which the form is constructed. It holds pointers to the
// query, data source and mode of the session's TDM_Cad1, not copies, so everyone who uses the
// description works on the same rows.
cadastro::Registro RegistroVeiculo()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyVeiculo;
    r.fonte = &dm.DS_Veiculo;
    r.modo = &dm.ModoVeiculo;
    r.tabela = u"S_Veiculo"_s;
    r.chave = u"Vei_Codigo"_s;
    // The selection has no condition or order of its own; those lines stand in the search columns
    // and orders below.
    r.selecao = {u"SELECT * from S_Veiculo"_s};
    r.campoNome = u"Vei_Descricao"_s;
    r.controleNome = u"DBE_Descricao"_s;
    r.usuario = u"Vei_Usuario"_s;
    r.data = u"Vei_UsuData"_s;
    r.hora = u"Vei_UsuHora"_s;
    r.formatoData = u"dd/MM/yyyy"_s;
    r.formatoHora = u"HH:mm:ss"_s;

    // No search leaves out inactive vehicles.
    r.pesquisa = {
        ColunaPesquisa{u"Descrição"_s, Valor::Prefixo, u"where Vei_Descricao Like :pp1"_s, u"descri"_s, {}},
        ColunaPesquisa{u"Tipo"_s, Valor::Prefixo, u"where Vei_TipoNome Like :pp1"_s, u"tipo"_s, {}},
        ColunaPesquisa{u"Todos"_s, Valor::Todos, u"where Vei_Codigo > 0 "_s, u"tipo"_s, {}},
    };
    r.pesquisaInicial = 2;
    r.ordens = {{u"Descrição"_s, u"Order by Vei_Descricao"_s}, {u"Tipo"_s, u"Order by Vei_TipoNome"_s}};
    r.vida = cadastro::VidaConsulta::CadaPesquisa;
    r.separadorPesquisa = u": "_s;
    r.separadorOrdem = u" "_s;

    r.lista = {{u"Vei_Descricao"_s, u"Descrição"_s, 200, false},
               {u"Vei_TipoNome"_s, u"Tipo"_s, 120, false},
               {u"Vei_Placa"_s, u"Placa"_s, 80, false},
               {u"Vei_MotoNome"_s, u"Motorista"_s, 160, false}};
    r.localiza = {{u"descri"_s, u"Vei_Descricao"_s}, {u"tipo"_s, u"Vei_TipoNome"_s}};
    r.tituloLista = {u"Veículo"_s, u"Procura"_s};
    // The options window receives the number of rows before it is shown, and it lives only as long
    // as this call.
    r.telaExcel = [](QWidget* lista, int linhas) {
        TF_VeiculoExcel opcoes(lista);
        opcoes.Label2->setText(QString::number(linhas));
        ui::showModal(opcoes);
    };

    // The third text is the control's name and must equal the one the form's constructor gives the
    // field. The field is read-only, so the user meets this requirement through SB_Tipo, not by
    // typing.
    r.obrigatorios = {{u"Vei_TipoNome"_s, u"Tipo"_s, u"DBE_TipoNome"_s}};
    // A vehicle a process names in any of its four vehicle slots is kept.
    r.dependentes = {cadastro::contaPorCodigo(
        "S_Servico", "Sv_CodVei_1 = :ppA or Sv_CodVei_2 = :ppA or Sv_CodVei_3 = :ppA or Sv_CodVei_4 = :ppA",
        "Existem Registros para")};
    r.chaveHistorico = u"U_Veiculo"_s;
    r.referenciaHistorico = u"Vei_Descricao"_s;
    // A navigator Insert starts an active vehicle that is not the company's
    // own; the filter's "Incluir" leaves "Próprio" unanswered.
    r.valoresNovos = {{u"Vei_Inativo"_s, false}, {u"Vei_Proprio"_s, false}};
    r.valoresIncluir = std::vector<std::pair<QString, QVariant>>{{u"Vei_Inativo"_s, false}};
    r.fechaAoSair = true;
    return r;
}

// The memo is read through qyVeiAg, a query apart from the one behind the form. It fetches a
// single vehicle, the one whose code is bound to pp1.
cadastro::Agenda AgendaVeiculo()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Agenda a;
    a.consulta = &dm.qyVeiAg;
    a.fonte = &dm.DS_VeiAg;
    a.modo = &dm.ModoVeiAg;
    a.sql = {u"SELECT Vei_Codigo, Vei_Agenda from S_Veiculo"_s, u"where Vei_Codigo  = :pp1"_s};
    a.campoMemo = u"Vei_Agenda"_s;
    a.campoTitulo = u"Vei_Descricao"_s;
    a.titulo = {u"Veículo"_s, u"Observação"_s};
    a.chaveHistorico = u"U_VeiculoAgenda"_s;
    return a;
}

// Creates the fields group by group, each bound to a column of the vehicle row, then arranges the
// groups and connects the buttons. The control names are more than labels: RegistroVeiculo and
// SaidaDoCampo refer to "DBE_TipoNome" by its text, so renaming it here means renaming it there.
TF_Veiculo::TF_Veiculo(QWidget* owner) : TF_Cadastro(RegistroVeiculo(), owner)
{
    using ui::DBEdit;
    setObjectName(u"F_Veiculo"_s);
    setWindowTitle(u"Veículo"_s);
    GroupBox1->setTitle(u"Alteração:"_s);
    SB_Agenda = AdicionaBotao("SB_Agenda", u"Agenda"_s, u"Agenda / Observação"_s);

    // Gives each group its grid layout at once, because poe expects to find one there.
    auto grupo = [this](const char* name, const char* title) {
        auto* g = ui::named(new QGroupBox(QString::fromUtf8(title), Conteudo), name);
        new QGridLayout(g);
        return g;
    };
    // Label and field pairs, `porLinha` pairs a row.
    auto poe = [](QGroupBox* g, const std::vector<std::pair<QWidget*, QWidget*>>& pares, int porLinha) {
        // The cast is unchecked and holds only for groups made by grupo.
        auto* grade = static_cast<QGridLayout*>(g->layout());
        int i = 0;
        for (const auto& [rotulo, campo] : pares) {
            // Each pair takes two grid columns, label first. With two pairs a row, i = 5 gives row
            // 5 / 2 = 2 and column (5 % 2) * 2 = 2, so the label goes in column 2 and its field in
            // column 3.
            const int linha = i / porLinha, coluna = (i % porLinha) * 2;
            // A pair may come without a label; its field still keeps to the field column.
            if (rotulo)
                grade->addWidget(rotulo, linha, coluna);
            grade->addWidget(campo, linha, coluna + 1);
            ++i;
        }
    };
    // The captions are plain char texts with accented letters, so they are converted as UTF-8.
    auto rotulo = [this](const char* text) { return new QLabel(QString::fromUtf8(text), Conteudo); };
    // Used for fields that are filled by a lookup. The lookup writes a code or dates along with
    // the name, and a name typed by hand would no longer agree with them.
    auto somenteLeitura = [](DBEdit* e) {
        e->setReadOnly(true);
        return e;
    };
    auto botao = [this](const char* name, const char* text, const char* hint = "") {
        return ui::textButton(Conteudo, name, QString::fromUtf8(text), QString::fromUtf8(hint));
    };

    GB_Veiculo = grupo("GB_Veiculo", "Veículo");
    SB_Tipo = botao("SB_Tipo", "Tipo");
    DBE_TipoNome = somenteLeitura(Campo("DBE_TipoNome", "Vei_TipoNome", DBEdit::Upper));
    DBE_Descricao = Campo("DBE_Descricao", "Vei_Descricao", DBEdit::Upper);
    DBE_Combustivel = Campo("DBE_Combustivel", "Vei_Combustivel", DBEdit::Upper);
    DBE_LtsKm = Campo("DBE_LtsKm", "Vei_Lts_Km");
    DBE_Eixos = Campo("DBE_Eixos", "Vei_Eixos");
    DBE_Marca = Campo("DBE_Marca", "Vei_Marca", DBEdit::Upper);
    DBE_Modelo = Campo("DBE_Modelo", "Vei_Modelo", DBEdit::Upper);
    DBE_Placa = Campo("DBE_Placa", "Vei_Placa", DBEdit::Upper);
    DBE_Ano = Campo("DBE_Ano", "Vei_Ano");
    DBE_Placa->setMaxLength(8);
    DBE_Ano->setMaxLength(4);
    DBE_Cor = Campo("DBE_Cor", "Vei_Cor", DBEdit::Upper);
    SB_CidadeVeiculo = botao("SB_CidadeVeiculo", "Cidade");
    DBE_CidadeNome = somenteLeitura(Campo("DBE_CidadeNome", "Vei_CidadeNome", DBEdit::Upper));
    DBE_Renavan = Campo("DBE_Renavan", "Vei_Renavan", DBEdit::Upper);
    DBE_Chassi = Campo("DBE_Chassi", "Vei_Chassi", DBEdit::Upper);
    DBE_Estado = Campo("DBE_Estado", "Vei_Estado", DBEdit::Upper);
    DBE_Obs = Campo("DBE_Obs", "Vei_Obs");
    // Captions and stored values pair by position: SIM stores true and NÃO false. Both lists must
    // keep the same order.
    RG_Proprio = new ui::DBRadioGroup(u"RG_Proprio"_s, u"Próprio"_s, {u"SIM"_s, u"NÃO"_s}, {true, false}, 2,
                                            Conteudo);
    RG_Proprio->setDataSource(registro().fonte);
    RG_Proprio->setDataField(u"Vei_Proprio"_s);
    DBCB_Inativo = Marca("DBCB_Inativo", u"INATIVO"_s, "Vei_Inativo");
    // The 16 pairs fill eight rows. A lookup button takes the label's place for the type and the
    // city, and the last pair puts the "Próprio" choice beside the inactive mark.
    poe(GB_Veiculo,
        {{SB_Tipo, DBE_TipoNome},
         {rotulo("Descrição"), DBE_Descricao},
         {rotulo("Combustível"), DBE_Combustivel},
         {rotulo("Lts/Km"), DBE_LtsKm},
         {rotulo("Eixos"), DBE_Eixos},
         {rotulo("Marca"), DBE_Marca},
         {rotulo("Modelo"), DBE_Modelo},
         {rotulo("Placa"), DBE_Placa},
         {rotulo("Ano"), DBE_Ano},
         {rotulo("Cor"), DBE_Cor},
         {SB_CidadeVeiculo, DBE_CidadeNome},
         {rotulo("Renavan"), DBE_Renavan},
         {rotulo("Chassi"), DBE_Chassi},
         {rotulo("Estado"), DBE_Estado},
         {rotulo("Observação"), DBE_Obs},
         {RG_Proprio, DBCB_Inativo}},
        2);

    GB_Proprietario = grupo("GB_Proprietario", "Proprietário");
    DBE_PropNome = Campo("DBE_PropNome", "Vei_Prop_Nome", DBEdit::Upper);
    DBE_PropEnde = Campo("DBE_PropEnde", "Vei_Prop_Ende", DBEdit::Upper);
    SB_VeiculoProp = botao("SB_VeiculoProp", "Cidade");
    DBE_PropCidNome = somenteLeitura(Campo("DBE_PropCidNome", "Vei_Prop_CidNome", DBEdit::Upper));
    DBE_PropEstado = Campo("DBE_PropEstado", "Vei_Prop_Estado", DBEdit::Upper);
    DBE_PropTelefone = Campo("DBE_PropTelefone", "Vei_Prop_Telefone");
    DBE_PropObs = Campo("DBE_PropObs", "Vei_Prop_Obs");
    // One pair a row leaves the labels in column 0 and the fields in column 1, which keeps this
    // group narrow enough to stand beside the insurer's.
    poe(GB_Proprietario,
        {{rotulo("Nome"), DBE_PropNome},
         {rotulo("Endereço"), DBE_PropEnde},
         {SB_VeiculoProp, DBE_PropCidNome},
         {rotulo("Estado"), DBE_PropEstado},
         {rotulo("Telefone"), DBE_PropTelefone},
         {rotulo("Observação"), DBE_PropObs}},
        1);

    GB_Seguradora = grupo("GB_Seguradora", "Seguradora");
    DBE_Seguradora = Campo("DBE_Seguradora", "Vei_Seg_Seguradora", DBEdit::Upper);
    DBE_Corretora = Campo("DBE_Corretora", "Vei_Seg_Corretora", DBEdit::Upper);
    DBE_Apolice = Campo("DBE_Apolice", "Vei_Seg_Apolice", DBEdit::Upper);
    DBE_Vencimento = Campo("DBE_Vencimento", "Vei_Seg_Vencimento");
    DBE_Vencimento->setDisplayFormat(u"dd/MM/yyyy"_s);
    DBE_SegTelefone = Campo("DBE_SegTelefone", "Vei_Seg_Telefone");
    DBE_Contato = Campo("DBE_Contato", "Vei_Seg_Contato", DBEdit::Upper);
    DBE_SegObs = Campo("DBE_SegObs", "Vei_Seg_Obs");
    poe(GB_Seguradora,
        {{rotulo("Seguradora"), DBE_Seguradora},
         {rotulo("Corretora"), DBE_Corretora},
         {rotulo("Apólice"), DBE_Apolice},
         {rotulo("Vencimento"), DBE_Vencimento},
         {rotulo("Telefone"), DBE_SegTelefone},
         {rotulo("Contato"), DBE_Contato},
         {rotulo("Observação"), DBE_SegObs}},
        1);

    GB_Motorista = grupo("GB_Motorista", "Motorista");
    SB_Moto = botao("SB_Moto", "Nome");
    DBE_MotoNome = somenteLeitura(Campo("DBE_MotoNome", "Vei_MotoNome"));
    SB_DelMoto = botao("SB_DelMoto", "X", "Motorista");
    // Kept as a member because FormShow writes its text again from translated words.
    LabAvalia = ui::named(rotulo("Data Avaliação"), "LabAvalia");
    DBE_MotoAvalia = somenteLeitura(Campo("DBE_MotoAvalia", "Vei_MotoAvalia"));
    DBE_MotoVigencia = somenteLeitura(Campo("DBE_MotoVigencia", "Vei_MotoVigencia"));
    for (DBEdit* e : {DBE_MotoAvalia, DBE_MotoVigencia})
        e->setDisplayFormat(u"dd/MM/yyyy"_s);
    {
        // The driver's name has a third widget in its row, the button that clears it, so this
        // group is laid out by hand and not with poe.
        auto* grade = static_cast<QGridLayout*>(GB_Motorista->layout());
        grade->addWidget(SB_Moto, 0, 0);
        grade->addWidget(DBE_MotoNome, 0, 1);
        grade->addWidget(SB_DelMoto, 0, 2);
        grade->addWidget(LabAvalia, 1, 0);
        grade->addWidget(DBE_MotoAvalia, 1, 1);
        grade->addWidget(rotulo("Vigência"), 2, 0);
        grade->addWidget(DBE_MotoVigencia, 2, 1);
    }

    auto* grade = new QGridLayout(Conteudo);
    // The vehicle and driver groups span both columns; owner and insurer share the row between
    // them.
    grade->addWidget(GB_Veiculo, 0, 0, 1, 2);
    grade->addWidget(GB_Proprietario, 1, 0);
    grade->addWidget(GB_Seguradora, 1, 1);
    grade->addWidget(GB_Motorista, 2, 0, 1, 2);
    resize(760, 720);

    // The type name is read-only but takes the focus: leaving it runs the
    // one-vehicle-per-type check.
    DBE_TipoNome->installEventFilter(this);

    connect(SB_Agenda, &QToolButton::clicked, this, ui::guard([this] { SB_AgendaClick(); }));
    connect(SB_Tipo, &QToolButton::clicked, this, ui::guard([this] { SB_TipoClick(); }));
    connect(SB_Moto, &QToolButton::clicked, this, ui::guard([this] { SB_MotoClick(); }));
    connect(SB_DelMoto, &QToolButton::clicked, this, ui::guard([this] { SB_DelMotoClick(); }));
    connect(SB_CidadeVeiculo, &QToolButton::clicked, this, ui::guard([this] { SB_CidadeVeiculoClick(); }));
    connect(SB_VeiculoProp, &QToolButton::clicked, this, ui::guard([this] { SB_VeiculoPropClick(); }));
    // Qt emits clicked for the user's click but not for setChecked, so a change made through
    // setChecked does not call the handler.
    connect(DBCB_Inativo, &QCheckBox::clicked, this, ui::guard([this] { DBCB_InativoClick(); }));
    pronto();
}

// The label is put together from two separately translated words, after the base has done its own
// work for the showing.
void TF_Veiculo::FormShow()
{
    TF_Cadastro::FormShow();
    LabAvalia->setText(Tr(u"Data"_s) + u" "_s + Tr(u"Avaliação"_s));
}

// Lets the user pick a vehicle type and copies its data into the vehicle being edited. Nothing is
// changed when the vehicle is not in edit or when the list ends without a choice.
void TF_Veiculo::SB_TipoClick()
{
    if (!ConfereAlterando())
        return;
    db::Query& tp = session().cad1().qyTpVei;
    tp.close();
    // Every type, inactive ones included.
    tp.SQL = QStringList{u"SELECT * from S_TipoVeiculo"_s, u"ORDER BY TpVei_Tipo"_s};
    tp.open();
    tp.first();
    // Closes the type query on each way out of the method. It is declared before the list, so it
    // is destroyed after it, and the rows are still open while the list goes away.
    const db::CloseOnExit fecha(tp);
    TF_TipoVeiculoProcura lista(this);
    // This text also serves as the answer: it is not empty when the list opens, and only an empty
    // text afterwards counts as a choice. It must therefore be set before each showing.
    lista.EditParam->setText(u"tipo"_s);
    lista.LabPesquisa->setText(Tr(u"Pesquisa"_s) + u": "_s + Tr(u"Tipo"_s));
    lista.LabOrdena->setText(Tr(u"Ordenado por"_s) + u" "_s + Tr(u"Tipo"_s));
    ui::showModal(lista);
    // Besides a missing choice, an empty type table or a row without a positive code ends the
    // method before the vehicle is touched.
    if (!lista.EditParam->text().isEmpty() || tp.isEmpty() || tp.fieldByName(u"TpVei_Codigo"_s).asInteger() <= 0)
        return;
    db::Query& q = consulta();
    // Vehicle column on the left, type column on the right. The vehicle keeps its own copy, so
    // choosing a type replaces a description, brand, model, axle count, consumption or fuel
    // entered earlier, and these can still be altered for this vehicle afterwards.
    const std::pair<const char*, const char*> copia[] = {
        {"Vei_TipoCod", "TpVei_Codigo"}, {"Vei_TipoNome", "TpVei_Tipo"},
        {"Vei_Descricao", "TpVei_Descri"}, {"Vei_Marca", "TpVei_Marca"},
        {"Vei_Modelo", "TpVei_Modelo"}, {"Vei_Eixos", "TpVei_Eixos"},
        {"Vei_Lts_Km", "TpVei_Lts_Km"}, {"Vei_Combustivel", "TpVei_Combustivel"},
    };
    for (const auto& [veiculo, tipo] : copia)
        q.fieldByName(QString::fromUtf8(veiculo)).setValue(tp.fieldByName(QString::fromUtf8(tipo)).value());
}

// Receives the name of the control being left. The base handles it first, then the type field gets
// its additional check.
void TF_Veiculo::SaidaDoCampo(const QString& controle)
{
    TF_Cadastro::SaidaDoCampo(controle);
    if (controle == QLatin1String("DBE_TipoNome"))
        DBE_TipoNomeExit();
}

// Allows one vehicle per type, checked by the type's code and not by the name shown. Inactive
// vehicles count too, since the statement does not leave them out.
void TF_Veiculo::DBE_TipoNomeExit()
{
    db::Query& q = consulta();
    // Only a new row is checked: a saved vehicle would find itself under its own type and be
    // refused.
    if (q.state() != db::DsState::Insert)
        return;
    // The statement returns the code of a vehicle with this type. If vehicle 17 has type 4, a new
    // vehicle of type 4 gets 17 and is refused; with no such row the value converts to 0 and the
    // type is free.
    const bool usado = session()
                           .connection()
                           .scalar(u"SELECT Vei_Codigo from S_Veiculo\nwhere Vei_TipoCod = :pp1"_s,
                                   {{u"pp1"_s, q.fieldByName(u"Vei_TipoCod"_s).asInteger()}})
                           .toInt()
        > 0;
    if (!usado)
        return;
    MD.execute(Tr(u"Este Nome já Existe."_s) + u"\r"_s + Tr(u"Operação será Cancelada."_s), ui::mkInformation,
               PegaIdioma());
    BB_Fechar->setFocus();
    // The whole new row is dropped, not only the type, so anything else entered for it is lost.
    // MostraModo follows the cancel so that the form shows the state after it.
    q.cancel();
    MostraModo();
}

// Picks a driver and copies code, name and both risk dates into the vehicle's own columns. The
// copies are taken at the moment of choice; choosing the driver again brings in newer dates.
void TF_Veiculo::SB_MotoClick()
{
    if (!ConfereAlterando())
        return;
    db::Query& q = consulta();
    ChamaPre(this, Tr(u"Motorista"_s), u"motorista"_s, [&](db::Query& m) {
        q.fieldByName(u"Vei_MotoCod"_s).setAsInteger(m.fieldByName(u"Mot_Codigo"_s).asInteger());
        q.fieldByName(u"Vei_MotoNome"_s).setAsString(m.fieldByName(u"Mot_Fanta"_s).asString());
        // The risk dates are the driver's: a date he lacks is cleared, so the
        // vehicle never shows the earlier driver's assessment as his.
        const std::pair<const char*, const char*> datas[] = {{"Mot_RiscoData", "Vei_MotoAvalia"},
                                                             {"Mot_RiscoVigen", "Vei_MotoVigencia"}};
        for (const auto& [dele, doVeiculo] : datas) {
            const QDate data = m.fieldByName(QString::fromUtf8(dele)).asDate();
            const db::Field campo = q.fieldByName(QString::fromUtf8(doVeiculo));
            // Each date is judged on its own: a driver with an assessment date but no validity
            // date fills Vei_MotoAvalia and clears Vei_MotoVigencia.
            if (db::dateSet(data))
                campo.setAsDate(data);
            else
                campo.clear();
        }
    });
}

// Clears the same four columns that SB_MotoClick fills, so no code or date is left behind without
// its driver. A column added there belongs here too.
void TF_Veiculo::SB_DelMotoClick()
{
    if (!ConfereAlterando())
        return;
    db::Query& q = consulta();
    for (const char* campo : {"Vei_MotoCod", "Vei_MotoNome", "Vei_MotoAvalia", "Vei_MotoVigencia"})
        q.fieldByName(QString::fromUtf8(campo)).clear();
}

// The state is not filled from the city.
void TF_Veiculo::SB_CidadeVeiculoClick()
{
    // Each pair names the vehicle's column first and the city's second. Name and code are taken
    // from the same city row, which keeps them in agreement.
    EscolheNaConsulta(u"cidade"_s, u"Cidade"_s, {{u"Vei_CidadeNome"_s, u"Ci_Nome"_s}, {u"Vei_CidadeCod"_s, u"Ci_Codigo"_s}});
}

// The same city lookup as for the vehicle, written to the owner's columns. Vei_Prop_Estado is not
// among them, so the owner's state stays as it was.
void TF_Veiculo::SB_VeiculoPropClick()
{
    EscolheNaConsulta(u"cidade"_s, u"Cidade"_s,
                      {{u"Vei_Prop_CidNome"_s, u"Ci_Nome"_s}, {u"Vei_Prop_CidCod"_s, u"Ci_Codigo"_s}});
}

void TF_Veiculo::DBCB_InativoClick()
{
    AvisaSeAlterando({u"Observação"_s, u"Motivo"_s}, u" - "_s, false);
}

void TF_Veiculo::SB_AgendaClick()
{
    // The function passed in builds the memo window and hands over its ownership through the
    // unique_ptr. Its cast holds because the form given to AbreAgenda is this one, a TF_Veiculo.
    cadastro::AbreAgenda(*this, AgendaVeiculo(), [](cadastro::TF_Cadastro& f) -> std::unique_ptr<QDialog> {
        return std::make_unique<TF_VeiculoAgenda>(static_cast<TF_Veiculo&>(f));
    });
}

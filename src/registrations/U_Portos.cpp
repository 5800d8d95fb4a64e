/*
 * Edits one port and shows the country it belongs to. The port row comes from the session's query
 * named in RegistroPorto(), while the form keeps its own qyBandeira for the country's name and
 * flag. MostraPais() refills that query from Po_Pais, and ConfereGravacao() judges the required
 * country by what the query then holds, so MostraPais() has to follow a change of Po_Pais.
 */
#include "registrations/U_Portos.h"

#include "lookups/LookupDialogs.h"
#include "lookups/U_ChamaPre.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_PortosProcuraPre.h"
#include "session/Session.h"
#include "session/U_Funcao.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

using ui::DBNavigator;

namespace {

} // namespace

// The description points at the session's own query, source and mode instead of creating new ones,
// so the form works on the port row that the session holds.
cadastro::Registro RegistroPorto()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyPorto;
    r.fonte = &dm.DS_Porto;
    r.modo = &dm.ModoPorto;
    r.tabela = u"Portos"_s;
    r.chave = u"Po_Codigo"_s;
    r.selecao = {u"SELECT * from Portos"_s};
    r.campoNome = u"Po_Nome"_s;
    r.controleNome = u"DBEdit1"_s;
    r.usuario = u"Po_Usuario"_s;
    r.data = u"Po_Data"_s;
    r.hora = u"Po_Hora"_s;
    r.formatoData = u"dd/MM/yyyy"_s;
    r.formatoHora = u"HH:mm:ss"_s;

    // The country is required too; it is read from the form's own country
    // query (TF_Portos::ConfereGravacao).
    r.obrigatorios = {{u"Po_Nome"_s, u"Nome"_s, u"DBEdit1"_s}};
    // The abbreviation gets its own message parts, "Sigla" and "já existe"; the name's rule keeps
    // the default message.
    cadastro::Duplicidade sigla{u"Po_Sigla"_s, u"DBEdit4"_s};
    sigla.mensagem = {u"Sigla"_s, u"já existe"_s};
    r.duplicidades = {cadastro::Duplicidade{u"Po_Nome"_s, u"DBEdit1"_s}, sigla};
    // Ports stand for branches that users and documents refer to: none is
    // deleted here.
    r.botoes = {DBNavigator::nbInsert, DBNavigator::nbEdit, DBNavigator::nbPost, DBNavigator::nbCancel};
    r.focoDepoisIncluir = u"DBEdit1"_s;
    r.fechaAoSair = true;
    r.procuraNome = u"SB_Procura"_s;
    r.procuraDica = u"Pesquisa por Nome"_s;
    return r;
}

// Members are initialised in the order they are declared, not in the order written here, so
// qyBandeira belongs before DS_Bandeira, which takes its address.
TF_Portos::TF_Portos(QWidget* owner)
    : TF_Cadastro(RegistroPorto(), owner),
      SB_Procura(BB_Procura),
      qyBandeira(&session().connection()),
      DS_Bandeira(&qyBandeira)
{
    setObjectName(u"F_Portos"_s);
    setWindowTitle(u"Portos e Vias"_s);
    GroupBox1->setTitle(u"Alteração:"_s);

    // RegistroPorto() refers to DBEdit1 and DBEdit4 by these names for the required field, the
    // duplicates and the focus; a rename has to be made in both places.
    DBEdit1 = Campo("DBEdit1", "Po_Nome", ui::DBEdit::Upper);
    DBEdit4 = Campo("DBEdit4", "Po_Sigla", ui::DBEdit::Upper);
    DBEdit4->setMaxLength(3);
    DBComboBox1 = ui::named(new ui::DBComboBox(Conteudo), "DBComboBox1");
    // Text outside the two entries can be typed here. DBCBPagamento is not made editable, and its
    // empty entry is what lets a payment choice be blanked.
    DBComboBox1->setEditable(true);
    DBComboBox1->setEntries({u"CIDADE"_s, u"PORTO"_s});
    DBComboBox1->setDataSource(registro().fonte);
    DBComboBox1->setDataField(u"Po_Tipo"_s);
    SB_PaisInc = ui::textButton(Conteudo, "SB_PaisInc", u"País"_s, u"Escolher País para este Porto"_s);
    DBEdit9 = ui::named(new ui::DBEdit(Conteudo), "DBEdit9");
    // Bound to the form's country query, not to the port row: the name shown changes when
    // MostraPais() reopens that query, and read-only keeps typing out of the country's record.
    DBEdit9->setDataSource(&DS_Bandeira);
    DBEdit9->setDataField(u"Pais"_s);
    DBEdit9->setReadOnly(true);
    DBImage1 = ui::named(new QLabel(Conteudo), "DBImage1");
    DBImage1->setFixedSize(60, 34);
    DBImage1->setFrameShape(QFrame::StyledPanel);
    DBImage1->setAlignment(Qt::AlignCenter);
    DBEdit12 = Campo("DBEdit12", "Po_Estado", ui::DBEdit::Upper);
    DBEdit12->setMaxLength(2);
    DBEdit8 = Campo("DBEdit8", "Po_SiglaSUNAMAM", ui::DBEdit::Upper);
    DBEdit8->setMaxLength(3);
    DBCBPagamento = ui::named(new ui::DBComboBox(Conteudo), "DBCBPagamento");
    DBCBPagamento->setEntries({u"PREPAID"_s, u"COLLECT"_s, QString()});
    DBCBPagamento->setDataSource(registro().fonte);
    DBCBPagamento->setDataField(u"Po_PcPgto"_s);
    GroupBox5 = ui::named(new QGroupBox(u"Código:"_s, Conteudo), "GroupBox5");
    DBEdit11 = Campo("DBEdit11", "Po_Mercante");
    DBEdit11->setParent(GroupBox5);
    auto* codigo = new QHBoxLayout(GroupBox5);
    codigo->addWidget(new QLabel(u"SISCARGA"_s, GroupBox5));
    codigo->addWidget(DBEdit11, 1);
    DBEdit2 = Campo("DBEdit2", "Po_Obs1");
    DBEdit3 = Campo("DBEdit3", "Po_Obs2");
    DBText1 = Campo("DBText1", "Po_Codigo");
    DBText1->setReadOnly(true);
    DBText1->setFrame(false);

    auto* grade = new QGridLayout(Conteudo);
    auto rotulo = [this](const char* t) { return new QLabel(QString::fromUtf8(t), Conteudo); };
    grade->addWidget(rotulo("Nome"), 0, 0);
    grade->addWidget(DBEdit1, 0, 1, 1, 3);
    grade->addWidget(rotulo("Sigla"), 1, 0);
    grade->addWidget(DBEdit4, 1, 1);
    grade->addWidget(rotulo("Tipo"), 1, 2);
    grade->addWidget(DBComboBox1, 1, 3);
    grade->addWidget(SB_PaisInc, 2, 0);
    grade->addWidget(DBEdit9, 2, 1, 1, 2);
    auto* bandeira = new QHBoxLayout;
    bandeira->addWidget(rotulo("Bandeira:"));
    bandeira->addWidget(DBImage1);
    grade->addLayout(bandeira, 2, 3);
    grade->addWidget(rotulo("UF"), 3, 0);
    grade->addWidget(DBEdit12, 3, 1);
    grade->addWidget(rotulo("Sigla"), 3, 2);
    grade->addWidget(DBEdit8, 3, 3);
    grade->addWidget(rotulo("Pagamento"), 4, 0);
    grade->addWidget(DBCBPagamento, 4, 1);
    grade->addWidget(GroupBox5, 4, 2, 1, 2);
    grade->addWidget(DBEdit2, 5, 0, 1, 4);
    grade->addWidget(DBEdit3, 6, 0, 1, 4);
    grade->addWidget(rotulo("Cód. Int.:"), 7, 2);
    grade->addWidget(DBText1, 7, 3);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    grade->setRowStretch(8, 1);

    connect(SB_PaisInc, &QToolButton::clicked, this, ui::guard([this] { SB_PaisIncClick(); }));
    resize(600, 420);
    pronto();
}

// Looks the country up by its code and refreshes name and flag. DBEdit9 is fed through
// DS_Bandeira, but the flag is a plain label and has to be drawn explicitly.
void TF_Portos::MostraPais()
{
    db::Query& q = consulta();
    // The whole condition before the question mark decides. The code is read from an open query
    // that stands on a row or is not just browsing, so a port being entered counts even with a
    // negative recNo(). While browsing with recNo() at -1, the lookup runs for code 0.
    const int pais = q.active() && (q.recNo() >= 0 || !Navegando()) ? q.fieldByName(u"Po_Pais"_s).asInteger() : 0;
    qyBandeira.close();
    qyBandeira.SQL = QStringList{u"SELECT Pais, Bandeira from Bandeira"_s, u"where Codigo = :Param"_s};
    qyBandeira.paramByName(u"Param"_s).setAsInteger(pais);
    qyBandeira.open();
    // When no country has the code, an empty picture is passed on, so the previous port's flag is
    // not reused.
    MostraImagem(DBImage1, qyBandeira.isEmpty() ? QByteArray()
                                                   : qyBandeira.fieldByName(u"Bandeira"_s).value().toByteArray());
}

// Lets the user pick a country for the port. When EscolheEditando() returns false, the method
// leaves before touching Po_Pais or the country shown.
void TF_Portos::SB_PaisIncClick()
{
    QString codigo, nome;
    if (!EscolheEditando(EscolhePais, codigo, nome))
        return;
    // Only the code is kept; the name shown comes from the country itself.
    consulta().fieldByName(u"Po_Pais"_s).setAsInteger(codigo.toInt());
    DBEdit8->setFocus();
    // Has to come after Po_Pais is set, because the lookup reads the code from the row. Without it
    // the name, the flag and the check in ConfereGravacao() would still rest on the previous
    // country.
    MostraPais();
}

// Only the edit button is checked here; the others return at once.
void TF_Portos::AntesDaAcao(DBNavigator::Button button)
{
    if (button != DBNavigator::nbEdit)
        return;
    db::Query& q = consulta();
    // The open and not-empty tests come before the field is read. The comparison is exact and
    // case-sensitive, so only the name "DIRETO" leads to Recusa().
    if (q.active() && !q.isEmpty() && q.fieldByName(u"Po_Nome"_s).asString() == QLatin1String("DIRETO"))
        Recusa(Tr(u"Opção Inválida"_s) + u":  DIRETO"_s + u"\r\r"_s + Tr(u"Operação será Cancelada."_s));
}

// Tests the country found, not the code stored: a Po_Pais of 999 with no such row in Bandeira
// leaves qyBandeira empty and gives false, as does a country whose name is only blanks. The user
// is then told that the country is needed.
bool TF_Portos::ConfereGravacao()
{
    if (qyBandeira.active() && !qyBandeira.isEmpty()
        && !qyBandeira.fieldByName(u"Pais"_s).asString().trimmed().isEmpty())
        return true;
    MD.execute(Tr(u"Necessário"_s) + QLatin1Char(' ') + Tr(u"País"_s), ui::mkInformation, PegaIdioma());
    DBEdit9->setFocus();
    return false;
}

void TF_Portos::Pesquisa()
{
    // The search window is a local object owned by this form and is destroyed when the method
    // ends, so nothing may keep a pointer to it afterwards.
    TF_PortosProcuraPre escolha(this);
    ui::showModal(escolha);
}

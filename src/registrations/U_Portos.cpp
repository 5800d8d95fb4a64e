#include "registrations/U_Portos.h"

#include "core/ChamaComum.h"
#include "core/Session.h"
#include "core/U_ChamaPre.h"
#include "core/U_Funcao.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "registrations/U_DM_Cad1.h"
#include "registrations/U_PortosProcuraPre.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

using cadastro::DBNavigator;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

cadastro::Registro RegistroPorto()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyPorto;
    r.fonte = &dm.DS_Porto;
    r.modo = &dm.ModoPorto;
    r.tabela = S("Portos");
    r.chave = S("Po_Codigo");
    r.selecao = {S("SELECT * from Portos")};
    r.campoNome = S("Po_Nome");
    r.controleNome = S("DBEdit1");
    r.usuario = S("Po_Usuario");
    r.data = S("Po_Data");
    r.hora = S("Po_Hora");
    r.formatoData = S("dd/MM/yyyy");
    r.formatoHora = S("HH:mm:ss");

    // The country is required too; it is read from the form's own country
    // query (TF_Portos::ConfereGravacao).
    r.obrigatorios = {{S("Po_Nome"), S("Nome"), S("DBEdit1")}};
    cadastro::Duplicidade sigla{S("Po_Sigla"), S("DBEdit4")};
    sigla.mensagem = {S("Sigla"), S("já existe")};
    r.duplicidades = {cadastro::Duplicidade{S("Po_Nome"), S("DBEdit1")}, sigla};
    // Ports stand for branches that users and documents refer to: none is
    // deleted here.
    r.botoes = {DBNavigator::nbInsert, DBNavigator::nbEdit, DBNavigator::nbPost, DBNavigator::nbCancel};
    r.focoDepoisIncluir = S("DBEdit1");
    r.fechaAoSair = true;
    r.procuraNome = S("SB_Procura");
    r.procuraDica = S("Pesquisa por Nome");
    return r;
}

TF_Portos::TF_Portos(QWidget* owner)
    : TF_Cadastro(RegistroPorto(), owner),
      SB_Procura(BB_Procura),
      qyBandeira(&session().connection()),
      DS_Bandeira(&qyBandeira)
{
    setObjectName(S("F_Portos"));
    setWindowTitle(S("Portos e Vias"));
    GroupBox1->setTitle(S("Alteração:"));

    DBEdit1 = Campo("DBEdit1", "Po_Nome", ui::DBEdit::Upper);
    DBEdit4 = Campo("DBEdit4", "Po_Sigla", ui::DBEdit::Upper);
    DBEdit4->setMaxLength(3);
    DBComboBox1 = ui::named(new ui::DBComboBox(Conteudo), "DBComboBox1");
    DBComboBox1->setEditable(true);
    DBComboBox1->setEntries({S("CIDADE"), S("PORTO")});
    DBComboBox1->setDataSource(registro().fonte);
    DBComboBox1->setDataField(S("Po_Tipo"));
    SB_PaisInc = ui::textButton(Conteudo, "SB_PaisInc", S("País"), S("Escolher País para este Porto"));
    DBEdit9 = ui::named(new ui::DBEdit(Conteudo), "DBEdit9");
    DBEdit9->setDataSource(&DS_Bandeira);
    DBEdit9->setDataField(S("Pais"));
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
    DBCBPagamento->setEntries({S("PREPAID"), S("COLLECT"), QString()});
    DBCBPagamento->setDataSource(registro().fonte);
    DBCBPagamento->setDataField(S("Po_PcPgto"));
    GroupBox5 = ui::named(new QGroupBox(S("Código:"), Conteudo), "GroupBox5");
    DBEdit11 = Campo("DBEdit11", "Po_Mercante");
    DBEdit11->setParent(GroupBox5);
    auto* codigo = new QHBoxLayout(GroupBox5);
    codigo->addWidget(new QLabel(S("SISCARGA"), GroupBox5));
    codigo->addWidget(DBEdit11, 1);
    DBEdit2 = Campo("DBEdit2", "Po_Obs1");
    DBEdit3 = Campo("DBEdit3", "Po_Obs2");
    DBText1 = Campo("DBText1", "Po_Codigo");
    DBText1->setReadOnly(true);
    DBText1->setFrame(false);

    auto* grade = new QGridLayout(Conteudo);
    auto rotulo = [this](const char* t) { return new QLabel(S(t), Conteudo); };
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

void TF_Portos::MostraPais()
{
    db::Query& q = consulta();
    const int pais = q.active() && (q.recNo() >= 0 || !Navegando()) ? q.fieldByName(S("Po_Pais")).asInteger() : 0;
    qyBandeira.close();
    qyBandeira.SQL = QStringList{S("SELECT Pais, Bandeira from Bandeira"), S("where Codigo = :Param")};
    qyBandeira.paramByName(S("Param")).setAsInteger(pais);
    qyBandeira.open();
    MostraImagem(DBImage1, qyBandeira.isEmpty() ? QByteArray()
                                                   : qyBandeira.fieldByName(S("Bandeira")).value().toByteArray());
}

void TF_Portos::SB_PaisIncClick()
{
    QString codigo, nome;
    if (!EscolheEditando(EscolhePais, codigo, nome))
        return;
    // Only the code is kept; the name shown comes from the country itself.
    consulta().fieldByName(S("Po_Pais")).setAsInteger(codigo.toInt());
    DBEdit8->setFocus();
    MostraPais();
}

void TF_Portos::AntesDaAcao(DBNavigator::Button button)
{
    if (button != DBNavigator::nbEdit)
        return;
    db::Query& q = consulta();
    if (q.active() && !q.isEmpty() && q.fieldByName(S("Po_Nome")).asString() == QLatin1String("DIRETO"))
        Recusa(Tr(S("Opção Inválida")) + S(":  DIRETO") + S("\r\r") + Tr(S("Operação será Cancelada.")));
}

bool TF_Portos::ConfereGravacao()
{
    if (qyBandeira.active() && !qyBandeira.isEmpty()
        && !qyBandeira.fieldByName(S("Pais")).asString().trimmed().isEmpty())
        return true;
    MD.execute(Tr(S("Necessário")) + QLatin1Char(' ') + Tr(S("País")), ui::mkInformation, PegaIdioma());
    DBEdit9->setFocus();
    return false;
}

void TF_Portos::Pesquisa()
{
    TF_PortosProcuraPre escolha(this);
    ui::showModal(escolha);
}

#include "processes/U_Reserva_Comis.h"

#include "data/DataModule.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Lookup.h"
#include "history/History.h"
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/text/Format.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using cadastro::textoMsg;
using ui::named;

namespace {

db::Query& comissao() { return session().fin().qyComi; }

const char* const CamposSlot[] = {"CliCod", "CliNome", "ValorOri", "MdOri",  "Status", "StatusUsu",
                                  "StatusDt", "StatusHr", "TxPgto", "VlrPgto", "MdPgto", "DtPgto",
                                  "Benefic", "Banco",     "Agencia", "Conta"};

} // namespace

void CabecalhoComissao(QWidget& form, QBoxLayout& box, QLabel*& L_Comis, QLineEdit*& ppNrComi)
{
    L_Comis = named(new QLabel(&form), "L_Comis");
    ppNrComi = named(new QLineEdit(&form), "ppNrComi");
    ppNrComi->hide();
    box.addWidget(L_Comis);
}

QStringList TF_Reserva_Comis::ColunasSlot(int n)
{
    QStringList r;
    for (const char* c : CamposSlot)
        r << u"Sc_"_s + QLatin1String(c) + QString::number(n);
    return r;
}

TF_Reserva_Comis::TF_Reserva_Comis(QWidget* owner) : ui::Form(owner, "F_Reserva_Comis", u"Comissão Cliente"_s)
{
    auto* box = new QVBoxLayout(this);
    auto* botoes = new QHBoxLayout;
    SB_Editar = ui::textButton(this, "SB_Editar", u"Editar"_s, u"Editar"_s);
    SB_Gravar = ui::textButton(this, "SB_Gravar", u"Gravar"_s, u"Gravar"_s);
    SB_Cancel = ui::textButton(this, "SB_Cancel", u"Cancelar"_s, u"Cancelar"_s);
    for (QToolButton* b : {SB_Editar, SB_Gravar, SB_Cancel})
        botoes->addWidget(b);
    box->addLayout(botoes);
    CabecalhoComissao(*this, *box, L_Comis, ppNrComi);
    auto* campos = new QFormLayout;
    auto linha = [&](QLineEdit*& e, const char* nome, const QString& rotulo, bool soLeitura) {
        e = named(new QLineEdit(this), nome);
        e->setReadOnly(soLeitura);
        campos->addRow(rotulo, e);
    };
    linha(DBE_CliNome, "DBE_CliNome", u"Nome"_s, true);
    linha(DBE_VlrOri, "DBE_VlrOri", u"Valor"_s, false);
    DBLCB_MdOri = named(new QComboBox(this), "DBLCB_MdOri");
    campos->addRow(u"Moeda"_s, DBLCB_MdOri);
    DBCB_Status = named(new QComboBox(this), "DBCB_Status");
    DBCB_Status->addItems({QString(), u"STAND BY"_s, u"APROVADO"_s});
    campos->addRow(u"Status"_s, DBCB_Status);
    linha(DBE_StatusUsu, "DBE_StatusUsu", u"Usuário"_s, true);
    linha(DBE_Banco, "DBE_Banco", u"Banco"_s, false);
    linha(DBE_Agencia, "DBE_Agencia", u"Agência"_s, false);
    linha(DBE_Conta, "DBE_Conta", u"Conta"_s, false);
    linha(DBE_Benef, "DBE_Benef", u"Beneficiário"_s, false);
    box->addLayout(campos);
    auto guarda = [this](void (TF_Reserva_Comis::*f)()) { return [this, f] { ui::runGuarded([&] { (this->*f)(); }); }; };
    connect(SB_Editar, &QToolButton::clicked, this, guarda(&TF_Reserva_Comis::SB_EditarClick));
    connect(SB_Gravar, &QToolButton::clicked, this, guarda(&TF_Reserva_Comis::SB_GravarClick));
    connect(SB_Cancel, &QToolButton::clicked, this, guarda(&TF_Reserva_Comis::SB_CancelClick));
    connect(DBCB_Status, &QComboBox::currentIndexChanged, this, guarda(&TF_Reserva_Comis::DBCB_StatusChange));
    Botoes(false);
    registerTexts();
}

TF_Reserva_Comis::~TF_Reserva_Comis()
{
    ui::runGuarded([] {
        if (comissao().state() == db::DsState::Edit || comissao().state() == db::DsState::Insert)
            comissao().cancel();
    });
}

int TF_Reserva_Comis::Slot() const { return qBound(1, ppNrComi->text().toInt(), 4); }

QString TF_Reserva_Comis::Col(const char* campo) const
{
    return u"Sc_"_s + QLatin1String(campo) + QString::number(Slot());
}

// Two workstations editing different slots of one process must not overwrite
// each other: the save writes only this slot and the row's stamp, and the
// stamp read must still be stored.
void TF_Reserva_Comis::UsaColunasDoSlot(bool soSlot)
{
    const db::TableLayout& t = TDataModule::declared(u"S_ServComissao"_s);
    db::UpdateSql::Options o;
    if (soSlot)
        o.only = QStringList{u"Sc_Codigo"_s, u"Sc_CodServico"_s} + ColunasSlot(Slot()) +
                 QStringList{u"Sc_Usuario"_s, u"Sc_UsuData"_s, u"Sc_UsuHora"_s};
    session().fin().upComi.setLayout(t, o);
}

void TF_Reserva_Comis::FormShow()
{
    setWindowTitle(Tr(u"Comissão Cliente"_s) + u" - House "_s +
                   db::currentValue(session().serv().qyServ, u"Sv_Referencia"_s).toString());
    DBLCB_MdOri->clear();
    DBLCB_MdOri->addItem(QString(), 0);
    db::Query m(&session().connection());
    m.SQL = QStringList{u"SELECT Mo_Codigo, Mo_Sigla from A_Moeda"_s, u"where Mo_Inativo = :pp1"_s,
                        u"Order by Mo_Sigla"_s};
    m.paramByName(u"pp1"_s).setValue(false);
    m.open();
    for (m.first(); !m.eof(); m.next())
        DBLCB_MdOri->addItem(m.fieldByName(u"Mo_Sigla"_s).asString(), m.fieldByName(u"Mo_Codigo"_s).asInteger());
    MostraSlot();
}

void TF_Reserva_Comis::MostraSlot()
{
    db::Query& q = comissao();
    const bool tem = q.active() && !q.isEmpty();
    auto texto = [&](const char* c) { return tem ? q.fieldByName(Col(c)).asString() : QString(); };
    DBE_CliNome->setText(texto("CliNome"));
    DBE_VlrOri->setText(tem ? text::formatFloat(u"###,###,##0.00"_s, q.fieldByName(Col("ValorOri")).asFloat())
                            : QString());
    const QSignalBlocker bloqueio(DBCB_Status);
    DBLCB_MdOri->setCurrentIndex(qMax(0, DBLCB_MdOri->findData(tem ? q.fieldByName(Col("MdOri")).asInteger() : 0)));
    DBCB_Status->setCurrentIndex(qMax(0, DBCB_Status->findText(texto("Status"))));
    DBE_StatusUsu->setText(texto("StatusUsu"));
    DBE_Banco->setText(texto("Banco"));
    DBE_Agencia->setText(texto("Agencia"));
    DBE_Conta->setText(texto("Conta"));
    DBE_Benef->setText(texto("Benefic"));
}

void TF_Reserva_Comis::Botoes(bool editando)
{
    SB_Editar->setEnabled(!editando);
    SB_Gravar->setEnabled(editando);
    SB_Cancel->setEnabled(editando);
}

bool TF_Reserva_Comis::ConfereLiquidada()
{
    if (comissao().fieldByName(Col("DtPgto")).asDate().isValid()) {
        MD.execute(Tr(u"Comissão"_s) + u" "_s + Tr(u"Liquidada"_s), ui::mkInformation, PegaIdioma());
        return false;
    }
    return true;
}

void TF_Reserva_Comis::SB_EditarClick()
{
    db::Query& q = comissao();
    if (!q.isEmpty() && q.fieldByName(u"Sc_Codigo"_s).asInteger() > 0) {
        if (!ConfereLiquidada())
            return;
        q.edit();
    } else {
        q.insert();
        q.fieldByName(u"Sc_CodServico"_s).setAsInteger(
            db::currentValue(session().serv().qyServ, u"Sv_Codigo"_s).toInt());
    }
    Botoes(true);
}

bool TF_Reserva_Comis::ValidaComissao()
{
    db::Query& q = comissao();
    QString falta;
    if (q.fieldByName(Col("CliCod")).asInteger() <= 0)
        falta = u"Cliente"_s;
    else if (q.fieldByName(Col("MdOri")).asInteger() <= 0)
        falta = u"Moeda"_s;
    if (falta.isEmpty())
        return true;
    MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(falta), ui::mkInformation, PegaIdioma());
    return false;
}

void TF_Reserva_Comis::DBCB_StatusChange()
{
    db::Query& q = comissao();
    if (q.state() != db::DsState::Edit && q.state() != db::DsState::Insert)
        return;
    q.fieldByName(Col("Status")).setAsString(DBCB_Status->currentText());
    if (DBCB_Status->currentText() == u"APROVADO"_s) {
        PegaDataServidor();
        const TF_Constantes& c = session().constantes();
        q.fieldByName(Col("StatusUsu")).setAsString(c.ENome);
        q.fieldByName(Col("StatusDt")).setAsDate(c.HojeServidor);
        q.fieldByName(Col("StatusHr")).setAsDateTime(c.AgoraServidor);
    } else {
        for (const char* c : {"StatusUsu", "StatusDt", "StatusHr"})
            q.fieldByName(Col(c)).clear();
    }
    DBE_StatusUsu->setText(q.fieldByName(Col("StatusUsu")).asString());
}

void TF_Reserva_Comis::SB_GravarClick()
{
    db::Query& q = comissao();
    const bool inserindo = q.state() == db::DsState::Insert;
    double valor = 0;
    if (!text::parseAmount(DBE_VlrOri->text(), &valor))
        valor = 0;
    q.fieldByName(Col("ValorOri")).setAsFloat(valor);
    q.fieldByName(Col("MdOri")).setAsInteger(DBLCB_MdOri->currentData().toInt());
    q.fieldByName(Col("Banco")).setAsString(DBE_Banco->text());
    q.fieldByName(Col("Agencia")).setAsString(DBE_Agencia->text());
    q.fieldByName(Col("Conta")).setAsString(DBE_Conta->text());
    q.fieldByName(Col("Benefic")).setAsString(DBE_Benef->text());
    // The status box asks for the right when entered; a status changed by
    // any other route is held to the same right here.
    const db::Field status = q.fieldByName(Col("Status"));
    if (status.asString() != status.oldValue().toString() && !TemNivel(u"38"_s))
        return;
    if (q.fieldByName(Col("ValorOri")).asFloat() != 0) {
        if (!ValidaComissao())
            return;
    } else {
        for (const QString& c : ColunasSlot(Slot()))
            q.fieldByName(c).clear();
    }
    PegaDataServidor();
    const TF_Constantes& c = session().constantes();
    q.fieldByName(u"Sc_Usuario"_s).setAsString(c.ENome);
    q.fieldByName(u"Sc_UsuData"_s).setAsDate(c.HojeServidor);
    q.fieldByName(u"Sc_UsuHora"_s).setAsDateTime(c.AgoraServidor);
    db::Transaction unidade(session().connection());
    if (!inserindo)
        history::GravaAlteracaoHouse(*this, q.fieldByName(u"Sc_CodServico"_s).asString(), u"U_Reserva_Comis"_s, {},
                                     QString::number(Slot()));
    // The update object is the module's, shared by every slot's form: narrowed
    // for this post only.
    struct Restaura {
        TF_Reserva_Comis* f;
        ~Restaura() { f->UsaColunasDoSlot(false); }
    } restaura{this};
    UsaColunasDoSlot(true);
    q.post();
    unidade.commit();
    Botoes(false);
    MostraSlot();
}

void TF_Reserva_Comis::SB_CancelClick()
{
    comissao().cancel();
    Botoes(false);
    MostraSlot();
}

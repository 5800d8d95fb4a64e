/*
 * Draws the yearly document numbers from the table S_Numero, one row per year and one column per
 * counter, and adds up the Nota Fiscal total. The public drawing routines go through PegaNumero,
 * which refreshes the server date, makes sure the year row exists without NULL counters, raises
 * one counter in a transaction and returns the formatted text. The routines then write that text
 * into a field of a session dataset or keep it in a member and return it. The edits on the form
 * only carry values between a caller and a routine.
 */
#include "company/U_EndFuncoes.h"

#include "data/NumeroAnual.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Same order as the enum Contador, whose value is the index into this list: Invoice is 3 and gives
// "Invoice". A new counter needs an entry in both, at the same position. The names go into SQL
// text as they stand, so they come from this list and not from input.
const char* const kColunas[] = {"Numero", "Recibo", "Master", "Invoice", "CotaTruck"};

numero::Contador contador(TF_EndFuncoes::Contador c)
{
    return {QStringLiteral("S_Numero"), QStringLiteral("Ano"), QLatin1String(kColunas[int(c)])};
}

// The edit belongs to `owner`, which deletes it with the form. Its object name repeats the
// member's name.
QLineEdit* campo(QWidget* owner, const char* name)
{
    auto* e = new QLineEdit(owner);
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

TF_EndFuncoes::TF_EndFuncoes(QWidget* owner)
    : ui::Form(owner, TitleButtons::Kept)
    , EdNFNomeFilial(campo(this, "EdNFNomeFilial"))
    , EdTipoNF(campo(this, "EdTipoNF"))
    , EditBairro(campo(this, "EditBairro"))
    , EditCEP(campo(this, "EditCEP"))
    , EdPortaPrint(campo(this, "EdPortaPrint"))
    , E_RefCli(campo(this, "E_RefCli"))
    , E_Fone(campo(this, "E_Fone"))
    , E_RefMaster(campo(this, "E_RefMaster"))
    , E_Master(campo(this, "E_Master"))
    , E_House(campo(this, "E_House"))
    , E_Navio(campo(this, "E_Navio"))
    , E_ETA(campo(this, "E_ETA"))
    , E_NrVol(campo(this, "E_NrVol"))
    , E_Peso(campo(this, "E_Peso"))
    , E_Shipper(campo(this, "E_Shipper"))
    , E_Cnee(campo(this, "E_Cnee"))
    , E_Cuba(campo(this, "E_Cuba"))
    , E_Receipt(campo(this, "E_Receipt"))
    , E_Orig(campo(this, "E_Orig"))
    , E_Dest(campo(this, "E_Dest"))
    , E_TipoCarga(campo(this, "E_TipoCarga"))
    , E_FinalDest(campo(this, "E_FinalDest"))
    , M_Cntr(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("F_EndFuncoes"));
    setWindowTitle(QStringLiteral("Procedures Globais"));
    M_Cntr->setObjectName(QStringLiteral("M_Cntr"));
}

// Gives the same text as a drawn number without touching a counter: "25" and 42 give "25/00042",
// 123456 gives "25/123456".
QString TF_EndFuncoes::FormataNumero(const QString& yy, qint64 n)
{
    return numero::formata(yy, n);
}

// Each call uses up a number. The raise is committed here, before the caller has saved its
// document, so a document given up afterwards leaves a gap in the sequence.
QString TF_EndFuncoes::PegaNumero(Contador c)
{
    Session& s = session();
    // 1. The year of the server's clock now, not of the login.
    PegaDataServidor();
    // Must follow PegaDataServidor, since HojeServidor is read as the date it has just refreshed.
    const QString yy = numero::anoCurto(s.constantes().HojeServidor);

    // 2.-3. The year row: created when missing, its NULL counters set to 0.
    db::Query& nr = s.serv().qyServNr;
    nr.close();
    nr.SQL.clear();
    nr.SQL << QStringLiteral("SELECT * from S_Numero") << QStringLiteral("where Ano = :pp1");
    nr.paramByName(QStringLiteral("pp1")).setAsInteger(yy.toInt());
    nr.open();
    // A Codigo of zero or less is taken to mean that the year has no row yet.
    if (nr.fieldByName(QStringLiteral("Codigo")).asInteger() <= 0)
        CriaNumeroAno(yy);
    else
        ZeraNumerosNulos();
    // Closed only now because ZeraNumerosNulos reads the year from this open row.
    nr.close();

    // 4.-5. Raised and read by one statement in one transaction: the number read
    // is the one this statement wrote, whatever other workstations do.
    db::Transaction tx(s.connection());
    const qint64 n = numero::proximo(s.connection(), contador(c), yy.toInt());
    tx.commit();
    // 6.
    return numero::formata(yy, n);
}

void TF_EndFuncoes::CriaNumeroAno(const QString& yy)
{
    // Two workstations drawing the first number of a year at once: the unique
    // year keeps one row, and the second creator uses it.
    QStringList zeros;
    // Every counter is listed, so that the new row has no NULL left to repair.
    for (const char* col : kColunas)
        zeros << QLatin1String(col);
    numero::criaAno(session().connection(), contador(Contador::Numero), QStringLiteral("dbo.S_Numero"), yy.toInt(),
                    zeros);
}

void TF_EndFuncoes::ZeraNumerosNulos()
{
    // In SQL, NULL plus one is still NULL, so a counter left NULL could not be counted up. The IS
    // NULL test leaves alone a counter that another workstation has raised since the row was read.
    Session& s = session();
    const int ano = s.serv().qyServNr.fieldByName(QStringLiteral("Ano")).asInteger();
    for (const char* col : kColunas)
        s.connection().exec(QStringLiteral("UPDATE S_Numero SET %1 = 0 WHERE Ano = :ppAno AND %1 IS NULL")
                                .arg(QLatin1String(col)),
                            {{QStringLiteral("ppAno"), ano}});
}

void TF_EndFuncoes::PegaNumeroReferencia()
{
    db::Query& serv = session().serv().qyServ;
    // The type is compared exactly, in lower case: "serv" with the number 25/00042 gives
    // "25/00042-S". Any other type gives an empty reference.
    const QString tipo = serv.fieldByName(QStringLiteral("Sv_TipoParam")).asString();
    const QString numero = PegaNumero(Contador::Numero);
    QString referencia;
    if (tipo == QLatin1String("serv"))
        referencia = numero + QStringLiteral("-S");
    else if (tipo == QLatin1String("desp"))
        referencia = numero + QStringLiteral("-D");
    else if (tipo == QLatin1String("truck"))
        referencia = numero + QStringLiteral("-T");
    serv.fieldByName(QStringLiteral("Sv_Referencia")).setAsString(referencia);
}

void TF_EndFuncoes::PegaNumeroMaster()
{
    const QString numero = PegaNumero(Contador::Master);
    session().truck().qyMaster.fieldByName(QStringLiteral("Mat_RefMaster")).setAsString(numero);
}

void TF_EndFuncoes::PegaNumeroRecibo()
{
    const QString numero = PegaNumero(Contador::Recibo);
    session().serv().qyRecibo.fieldByName(QStringLiteral("Rc_NrRecibo")).setAsString(numero);
}

QString TF_EndFuncoes::PegaNumeroInvoice()
{
    // The member keeps only the latest draw; the next call on the same holder overwrites it.
    NumeroInvoice = PegaNumero(Contador::Invoice);
    return NumeroInvoice;
}

QString TF_EndFuncoes::PegaNumeroCotacao()
{
    NumeroCotacao = PegaNumero(Contador::CotaTruck);
    return NumeroCotacao;
}

double TF_EndFuncoes::SomaTotalNF(double a1, double a2, double a3, double a4, double a5, double a6,
                                  double a7) const
{
    // The leading :: is needed: inside the class the bare name finds this member, which takes no
    // branch.
    return ::SomaTotalNF(EdNFNomeFilial->text(), a1, a2, a3, a4, a5, a6, a7);
}

// With the amounts 100, 200, 10, 5, 6, 7 and 8, "CAMPINAS" gives 200 + 10 + 6 + 7 + 8 = 231 and
// any other branch 336. The name must match exactly, capitals included.
double SomaTotalNF(const QString& filial, double a1, double a2, double a3, double a4, double a5, double a6,
                   double a7)
{
    // The Campinas branch leaves the untaxed lines and the IR out of its total.
    if (filial == QLatin1String("CAMPINAS"))
        return a2 + a3 + a5 + a6 + a7;
    return a1 + a2 + a3 + a4 + a5 + a6 + a7;
}

void TF_EndFuncoes::AvisaModeloNF()
{
    MD.execute(Tr(QStringLiteral("Necessário definir Modelo.")), ui::mkInformation, PegaIdioma());
}

void EnviaIntegracao(const QString& evento)
{
    Q_UNUSED(evento);
}

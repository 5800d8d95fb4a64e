/*
 * Produces the arrival notice of the current service in two forms, a report page and a mail body.
 * MontaAviso fills the page and CorpoAviso writes the same content as text lines; both go through
 * LinhasCampos, BlocosPartes and, when CB_Valores is ticked, ListaTaxasAviso. The charge hooks
 * share the temporary Total table and depend on their order: AntesTaxas creates it, SomaTaxa adds
 * each line to its currency's row, and DepoisTaxas reads the rows out to whichever form is being
 * made. Client data comes from the current row of qyServ and trip data from that of qyMaster, so
 * both must be positioned beforehand.
 */
#include "processes/U_Book_AvChegada.h"

#include "company/U_EndTextos.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Lookup.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using report::Align;

namespace {

// The catalog must hold an entry named Total, because the pointer it returns is dereferenced here.
// Creation, dropping and the two selects all take their layout from this one place, so they agree
// on the table's name.
const db::TableLayout& layoutTotal()
{
    return *session().catalog().table(u"Total"_s);
}

} // namespace

// Lays out an empty page and keeps pointers to the pieces whose content changes; MontaAviso fills
// them later.
TF_Book_AvChegadaPDF::TF_Book_AvChegadaPDF()
{
    RLReport1.title = u"Aviso de Chegada"_s;
    report::Band& cab = CabecalhoEmpresa(196);
    cab.caption(8, 128, u"TO:"_s).style.bold = true;
    L_RazaoCli = &cab.label(60, 128).fixedBox(360);
    cab.caption(8, 148, u"REF.:"_s).style.bold = true;
    L_RefCli = &cab.label(60, 148).fixedBox(360);
    L_ExpImpNac = &cab.label(430, 128, QString(), Align::Right, 280).fixedBox(280);
    L_ExpImpNac->style.bold = true;
    L_Data = &cab.label(8, 172).fixedBox(480);
    cab.field(report::SystemField::Kind::PageNumber, 500, 172, 210, Align::Right);

    RLM_M_Pre = &RLReport1.titleBand(24).memo(8, 4, 700, 16);
    BandaCampos();

    // Three memos side by side: the step of 236 puts them at 8, 244 and 480, each 230 wide, which
    // leaves a gap of 6.
    report::Band& partes = RLReport1.detail(24);
    for (int i = 0; i < 3; ++i)
        Partes[i] = &partes.memo(8 + i * 236, 4, 230, 16).font(8);

    BandaCobranca();

    // The rule runs from 260 to 430, exactly over the two memos: amounts from 260 to 370 and
    // currencies from 380 to 430. The band is kept in a member so that it can be hidden when no
    // values are wanted.
    BandaTotais = &RLReport1.detail(24);
    BandaTotais->rule(260, 2, 170);
    BandaTotais->caption(150, 4, u"TOTAIS"_s, Align::Right, 100).fixedBox(100).style.bold = true;
    RLM_TT_Vl = &BandaTotais->memo(260, 4, 110, 16, Align::Right).font(10, true);
    RLM_TT_Md = &BandaTotais->memo(380, 4, 50, 16).font(10, true);

    BandaTextoFinal();
    BandaAssinatura();
}

TF_Book_AvChegada::TF_Book_AvChegada(QWidget* owner) : TelaAviso(owner, "F_Book_AvChegada", u"Aviso de Chegada"_s)
{
    // A hidden field that carries the kind of notice; AbreAviso reads it, so it has to be set
    // before that runs.
    Ed_Tipo = ui::named(new QLineEdit(this), "Ed_Tipo");
    Ed_Tipo->hide();
    CB_Conhe = NovoAssunto("CB_Conhe", u"Conhecimento"_s, {}, [] { return Servico("Sv_NrConhecimento"); });
    CB_ASS_RefHou = NovoAssunto("CB_ASS_RefHou", u"Ref, House"_s, {}, [] { return Servico("Sv_Referencia"); });
    resize(760, 480);
    registerTexts();
}

TF_Book_AvChegada::~TF_Book_AvChegada()
{
    // The totals live only while the screen does.
    ui::runGuarded([] {
        // The query is closed before the table it reads is dropped. A destructor must not let an
        // exception out, hence the guarded run.
        session().serv().qyTotal.close();
        db::dropTempTable(session().connection(), layoutTotal());
    });
}

void TF_Book_AvChegada::AbreAviso()
{
    // The master's reference starts the subject when there is one.
    CB_ASS_RefMas->setChecked(CB_ASS_RefMas->isEnabled());
    // Any other kind in Ed_Tipo leaves Titulo as it was.
    if (Ed_Tipo->text() == QLatin1String("avchegada"))
        Titulo = TF_EndTextos().Ed_AvChe_Titulo;
}

std::unique_ptr<aviso::LayoutAviso> TF_Book_AvChegada::CriaLayout()
{
    return std::make_unique<TF_Book_AvChegadaPDF>();
}

QString TF_Book_AvChegada::NomeCliente() const
{
    // Without a matching client, or with a null name, the variant converts to an empty string and
    // the notice goes on with a blank name.
    const QVariant nome = session().connection().scalar(
        u"SELECT Cl_Nome from Cliente where Cl_Codigo = :pp1"_s,
        {{u"pp1"_s, db::currentValue(session().serv().qyServ, u"Sv_ClienteCod"_s).toInt()}});
    return nome.toString();
}

void TF_Book_AvChegada::MontaAviso(aviso::LayoutAviso& layout)
{
    // The cast relies on CriaLayout, which makes this very type.
    auto& pdf = static_cast<TF_Book_AvChegadaPDF&>(layout);
    pdf_ = &pdf;
    // DepoisTaxas reaches the page through pdf_. This local object sets it back to null on every
    // way out, exceptions included, so it never points at a page that is gone.
    const struct Solta {
        TF_Book_AvChegadaPDF*& p;
        ~Solta() { p = nullptr; }
    } solta{pdf_};
    // DepoisTaxas appends to these memos, so they have to start empty or totals from an earlier
    // fill would remain.
    pdf.RLM_TT_Vl->clear();
    pdf.RLM_TT_Md->clear();
    CabecalhoAviso(pdf);
    pdf.L_RazaoCli->text = NomeCliente();
    pdf.L_RefCli->text = Servico("Sv_ClienteRef");
    const TF_EndTextos textos;
    pdf.RLM_M_Pre->lines = aviso::LinhasTexto(textos.REd_AvChe_Texto_Pre);
    pdf.RLM_M_Texto->lines = aviso::LinhasTexto(textos.REd_AvChe_Texto);
    LinhasCampos();
    BlocosPartes();
    // One choice governs both bands and the listing: without values the bands are hidden and the
    // Total table is not touched from here.
    const bool valores = Marcado(CB_Valores);
    pdf.BandaTaxas->visible = valores;
    pdf.BandaTotais->visible = valores;
    if (valores)
        ListaTaxasAviso();
}

// The order of the calls is the order of the lines in the mail. The closing text goes last, after
// the charges and their totals.
void TF_Book_AvChegada::CorpoAviso()
{
    const TF_EndTextos textos;
    LinhaCorpo(QString());
    LinhaCorpo(L_Tipo->text());
    LinhaCorpo(QString());
    LinhaCorpo(u"To:  "_s + NomeCliente());
    LinhaCorpo(u"REF.:  "_s + Servico("Sv_ClienteRef"));
    LinhaCorpo(TextoDirecao());
    LinhaCorpo(QString());
    LinhaCorpo(textos.REd_AvChe_Texto_Pre);
    LinhasCampos();
    LinhaCorpo(QString());
    BlocosPartes();
    if (Marcado(CB_Valores))
        ListaTaxasAviso();
    LinhaCorpo(QString());
    LinhaCorpo(textos.REd_AvChe_Texto);
}

void TF_Book_AvChegada::LinhasProprias(const QString& depoisDe)
{
    // The trip's dates follow the destination, before the master's lines.
    if (depoisDe != QLatin1String("CB_DesTerm"))
        return;
    const QDate saida = DataMaster("Mat_SaidaRealDt");
    if (saida.isValid())
        LinhaCampo(2, Tr(u"Saída"_s) + u" "_s + Tr(u"Efetiva"_s) + u":"_s, text::formatDate(saida));
    db::Query q(&session().connection());
    // MAX without grouping returns one row even when the master has no destinations; its value is
    // then null, and the line is left out unless a valid date results.
    q.SQL = QStringList{u"SELECT MAX(Det_ChegEfetDt) as Det_ChegEfetDt from S_TruckDestino"_s,
                        u"where Det_CodMaster = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(db::currentValue(session().truck().qyMaster, u"Mat_Codigo"_s).toInt());
    q.open();
    const QDate chegada = aviso::SemDataVazia(q.eof() ? QDate() : q.fieldByName(u"Det_ChegEfetDt"_s).asDate());
    q.close();
    if (chegada.isValid())
        LinhaCampo(2, Tr(u"Chegada"_s) + u" "_s + Tr(u"Efetiva"_s) + u":"_s, text::formatDate(chegada));
}

QString TF_Book_AvChegada::Destinatarios()
{
    db::Query q(&session().connection());
    q.SQL = QStringList{u"Select Cl_EmailExpo, Cl_EmailImpo from Cliente"_s, u"where Cl_Codigo = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(db::currentValue(session().serv().qyServ, u"Sv_ClienteCod"_s).toInt());
    q.open();
    const QString expo = q.eof() ? QString() : q.fieldByName(u"Cl_EmailExpo"_s).asString();
    const QString impo = q.eof() ? QString() : q.fieldByName(u"Cl_EmailImpo"_s).asString();
    q.close();
    // The direction picks the address: "imp" takes impo, "exp" takes expo, and "nac" takes both.
    // With expo "a" and impo "b", "nac" gives "a; b;"; if only impo is filled it gives "b;". An
    // unknown direction gives just ";".
    const QString direcao = Master("Mat_TipoExpImp");
    QString para;
    if (direcao == QLatin1String("imp"))
        para = impo;
    else if (direcao == QLatin1String("exp"))
        para = expo;
    else if (direcao == QLatin1String("nac"))
        para = !expo.isEmpty() && !impo.isEmpty() ? expo + u"; "_s + impo : expo + impo;
    return para + u";"_s;
}

// The figure in brackets is the IVA amount of the line, not a rate.
QString TF_Book_AvChegada::MarcaIVA(const aviso::LinhaTaxa& linha, double iva) const
{
    (void)linha;
    return u"+ IVA  ("_s + text::formatAmount(iva) + u")"_s;
}

// Has to run before the first SomaTaxa, which selects from this table.
void TF_Book_AvChegada::AntesTaxas()
{
    db::Connection& conn = session().connection();
    session().serv().qyTotal.close();
    db::createTempTable(conn, layoutTotal());
}

void TF_Book_AvChegada::SomaTaxa(const aviso::LinhaTaxa& linha, double iva)
{
    // The totals are those of the lines listed, each with its IVA, whichever
    // side the user asked for.
    SomaTotalMoeda(linha.moeda, linha.sigla, linha.valor + iva);
}

// Keeps one row per currency code. For the same `moeda`, a first line of 121 inserts a row with
// total 121; a second of 50 finds that row and edits it to 171.
void TF_Book_AvChegada::SomaTotalMoeda(int moeda, const QString& sigla, double valor)
{
    db::Query& q = session().serv().qyTotal;
    q.close();
    q.SQL = QStringList{u"Select * from "_s + layoutTotal().engineName(), u"where Tp_Codi = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(moeda);
    q.open();
    double total = 0;
    if (q.eof()) {
        q.insert();
        q.fieldByName(u"Tp_Codi"_s).setAsInteger(moeda);
        // Stored only when the row is created and cut to three characters; later lines of the same
        // currency leave it alone.
        q.fieldByName(u"Tp_Sigla"_s).setAsString(sigla.left(3));
    } else {
        total = q.fieldByName(u"Tp_Total"_s).asFloat();
        q.edit();
    }
    q.fieldByName(u"Tp_Total"_s).setAsFloat(total + valor);
    q.post();
    q.close();
}

// Writes one total per currency in order of Tp_Sigla. With no charges summed the loop does
// nothing.
void TF_Book_AvChegada::DepoisTaxas()
{
    db::Query q(&session().connection());
    q.SQL = QStringList{u"Select * from "_s + layoutTotal().engineName(), u"order by Tp_Sigla"_s};
    for (q.open(); !q.eof(); q.next()) {
        const QString valor = text::formatAmount(q.fieldByName(u"Tp_Total"_s).asFloat());
        const QString sigla = q.fieldByName(u"Tp_Sigla"_s).asString();
        // The mail gets one text line per total. The page gets an entry in each memo, added
        // together so that amount and currency stay on the same row.
        if (Saida == QLatin1String("email")) {
            LinhaCorpo(u"Total:   "_s + valor + u"  "_s + sigla);
        } else if (pdf_) {
            pdf_->RLM_TT_Vl->add(valor);
            pdf_->RLM_TT_Md->add(sigla);
        }
    }
    q.close();
}

QStringList TF_Book_AvChegada::HistoricoEmail(const QString& corpo) const
{
    return {u" "_s, corpo.trimmed()};
}

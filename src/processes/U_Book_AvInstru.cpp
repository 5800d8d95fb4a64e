/*
 * Builds the shipping instruction to the carrier in two shapes from the same data: MontaAviso
 * fills the printed page and CorpoAviso writes the lines of the e-mail body. Both load the carrier
 * through Transporte and then run the field lines, the party blocks and, when ticked, the charges
 * that come from the notice engine. LinhasProprias hooks the cargo type, the vehicle, the
 * containers and the goods onto two fields of that run. The helpers behind it look at Saida to
 * write either to the page or to the body, so a change to one shape usually needs its twin in the
 * other.
 */
#include "processes/U_Book_AvInstru.h"

#include "company/U_EndTextos.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;
using report::Align;

namespace aviso {

// Both comparisons are exact, capitals included. "FCL" becomes "FTL" when pais is "Bolivia" and
// stays "FCL" for another country; a type such as "FAK" comes back unchanged everywhere.
QString TipoCargaLocal(const QString& carga, const QString& pais)
{
    if (pais != QLatin1String("Bolivia") && pais != QLatin1String("Argentina"))
        return carga;
    if (carga == QLatin1String("FCL"))
        return u"FTL"_s;
    if (carga == QLatin1String("LCL"))
        return u"LTL"_s;
    return carga;
}

Transportadora Transportadora::Le(int codigo)
{
    Transportadora t;
    // Code 0 stands for a master without a carrier: the empty record goes back without a query.
    if (codigo == 0)
        return t;
    db::Query q(&session().connection());
    q.SQL = QStringList{u"SELECT * from Fornecedor"_s, u"where Fo_Codigo = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(codigo);
    q.open();
    // A code without a supplier row leaves the record empty, so the notice shows blank values
    // instead of failing.
    if (!q.eof()) {
        auto campo = [&](const char* c) { return q.fieldByName(QLatin1String(c)).asString(); };
        // The values fall into the struct by position: razao, endereco, cidade, email, fone, cnpj.
        // They are all strings, so reordering the struct's fields would swap them without a
        // compile error.
        t = {campo("Fo_Razao"), campo("Fo_Endereco"), campo("Fo_CidadeNome"),
             campo("Fo_Email"), campo("Fo_Fone"),     campo("Fo_CNPJ")};
    }
    q.close();
    return t;
}

} // namespace aviso

// Creates the labels and memos that MontaAviso and the Escreve methods write to later, so their
// pointers are set before the page is filled.
TF_Book_AvInstruPDF::TF_Book_AvInstruPDF()
{
    RLReport1.title = u"Instrução de Embarque"_s;
    report::Band& cab = CabecalhoEmpresa(244);
    // Each row holds the height on the page, the caption and the address of the member pointer.
    // The loop stores the new label through that address, so another carrier line needs a member
    // and a row here.
    const struct {
        double topo;
        const char* rotulo;
        report::Label** valor;
    } transportadora[] = {{124, "Transportadora:", &L_RazaoTra},
                          {142, "Dirección:", &L_EndeTra},
                          {160, "E-mail:", &L_EmailTra},
                          {178, "Fono:", &L_FoneTra},
                          {196, "REF.:", &L_RefTra}};
    for (const auto& l : transportadora) {
        cab.caption(8, l.topo, QString::fromUtf8(l.rotulo)).style.bold = true;
        // The address has the width of the page; the other values leave
        // room for the direction and the tax id on their right.
        *l.valor = &cab.label(120, l.topo).fixedBox(l.valor == &L_EndeTra ? 590 : 300);
    }
    // The values on the left start at 120 and are 300 wide, so they end at 420; these boxes run
    // from 430 to 710. The address, 590 wide from 120, also ends at 710, which is why nothing
    // stands on its right.
    L_ExpImpNac = &cab.label(430, 124, QString(), Align::Right, 280).fixedBox(280);
    L_ExpImpNac->style.bold = true;
    L_CNPJTra = &cab.label(430, 160, QString(), Align::Right, 280).fixedBox(280);
    L_Data = &cab.label(8, 220).fixedBox(480);
    cab.field(report::SystemField::Kind::PageNumber, 500, 220, 210, Align::Right);

    RLM_M_Pre = &RLReport1.titleBand(24).memo(8, 4, 700, 16);
    BandaCampos();

    report::Band& cntr = RLReport1.detail(24);
    cntr.caption(8, 4, u"Container:"_s).style.bold = true;
    RL_Cntr = &cntr.memo(100, 4, 610, 16);

    RLB_DetMerca = &RLReport1.detail(24);
    // Hidden until EscreveMercadorias has goods lines to show, so a house without them leaves no
    // empty band.
    RLB_DetMerca->visible = false;
    RLM_Merca = &RLB_DetMerca->memo(8, 4, 700, 16);

    report::Band& partes = RLReport1.detail(44);
    // Three columns 230 wide with 6 between them: they start at 8, 244 and 480, and the last ends
    // at 710.
    for (int i = 0; i < 3; ++i) {
        Titulos[i] = &partes.memo(8 + i * 236, 4, 230, 16).font(8, true);
        Partes[i] = &partes.memo(8 + i * 236, 22, 230, 16).font(8);
    }
    // The inherited arrays get names by position: 0 the client, 1 the shipper, 2 the consignee. A
    // heading and its block must keep the same index.
    RLM_TitCli = Titulos[0];
    RLM_TitShip = Titulos[1];
    RLM_TitCnee = Titulos[2];
    RLM_CliDet = Partes[0];
    RLM_ShipDet = Partes[1];
    RLM_CneeDet = Partes[2];

    BandaCobranca();
    BandaTextoFinal();
    BandaAssinatura();
}

TF_Book_AvInstru::TF_Book_AvInstru(QWidget* owner)
    : TelaAviso(owner, "F_Book_AvInstru", u"Instrução de Embarque"_s)
{
    // The condition asks whether the current house has at least one item with a description; it
    // runs the same query that later writes the goods.
    CB_DescrMerc = NovoCampo("CB_DescrMerc", u"Descrição da Mercadoria"_s, 0, true,
                             [] { return !LeMercadorias().isEmpty(); }, {});
    CB_ASS_RefHou = NovoAssunto("CB_ASS_RefHou", u"Ref. House"_s, {}, [] { return Servico("Sv_Referencia"); });
    CB_ASS_Shipper = NovoAssunto("CB_ASS_Shipper", u"Shipper"_s, {}, [] { return Servico("Sv_ExportaNome"); });
    registerTexts();
}

TF_Book_AvInstru::~TF_Book_AvInstru() = default;

// The two subject boxes take their enabled state from the field boxes of the same data, so a
// reference or shipper that cannot be ticked for the notice cannot be ticked for its subject
// either.
void TF_Book_AvInstru::AbreAviso()
{
    // Nothing of the subject is ticked: the user says what the carrier sees.
    CB_ASS_RefHou->setEnabled(CB_RefHou->isEnabled());
    CB_ASS_Shipper->setEnabled(CB_Shipper->isEnabled());
    Titulo = TF_EndTextos().Ed_Transporte_Titulo;
}

std::unique_ptr<aviso::LayoutAviso> TF_Book_AvInstru::CriaLayout()
{
    return std::make_unique<TF_Book_AvInstruPDF>();
}

aviso::Transportadora TF_Book_AvInstru::Transporte()
{
    // Read from the current master on each call, so the page, the body and the recipient follow
    // the same row. An empty column turns into 0, which Le answers with an empty record.
    return aviso::Transportadora::Le(db::currentValue(session().truck().qyMaster, u"Mat_OriTranspCod"_s).toInt());
}

QStringList TF_Book_AvInstru::LeMercadorias()
{
    // Read on a query of its own: the shared items query stays as the goods
    // screen left it.
    db::Query q(&session().connection());
    q.SQL = QStringList{u"SELECT Itt_Item, Itt_Descricao from S_TruckItens"_s, u"where Itt_CodHouse = :pp1"_s,
                        u"Order by Itt_Item"_s};
    q.paramByName(u"pp1"_s).setAsInteger(db::currentValue(session().serv().qyServ, u"Sv_Codigo"_s).toInt());
    QStringList linhas;
    for (q.open(); !q.eof(); q.next()) {
        QString descricao = q.fieldByName(u"Itt_Descricao"_s).asString();
        // Line ends are brought down to a single character because EscreveMercadorias splits the
        // text on it; a remaining carriage return would end up in the page's lines.
        descricao.replace(u"\r\n"_s, u"\n"_s);
        if (!descricao.isEmpty())
            linhas << u"Item: "_s + q.fieldByName(u"Itt_Item"_s).asString() + u"  "_s + descricao;
    }
    q.close();
    return linhas;
}

void TF_Book_AvInstru::MontaAviso(aviso::LayoutAviso& layout)
{
    // The cast is not checked at run time: it holds because CriaLayout makes exactly this page
    // class.
    auto& pdf = static_cast<TF_Book_AvInstruPDF&>(layout);
    // The containers and goods are appended line by line, so the memos start empty; filling the
    // same page again would otherwise double them. The goods band goes back to hidden for the case
    // that its box is not ticked.
    pdf.RL_Cntr->clear();
    pdf.RLM_Merca->clear();
    pdf.RLB_DetMerca->visible = false;
    CabecalhoAviso(pdf);
    const aviso::Transportadora t = Transporte();
    pdf.L_RazaoTra->text = t.razao;
    pdf.L_RefTra->text = Master("Mat_NrDocForn");
    pdf.L_EndeTra->text = t.endereco + u" "_s + t.cidade;
    pdf.L_EmailTra->text = t.email;
    pdf.L_FoneTra->text = t.fone;
    pdf.L_CNPJTra->text = session().constantes().EdLoc_CNPJ + u": "_s + t.cnpj;
    const TF_EndTextos textos;
    pdf.RLM_M_Pre->lines = aviso::LinhasTexto(textos.REd_Transporte_Texto_Pre);
    pdf.RLM_M_Texto->lines = aviso::LinhasTexto(textos.REd_Transporte_Texto);
    // The containers and the goods are written during this run, through LinhasProprias, and not by
    // a call of their own here.
    LinhasCampos();
    BlocosPartes();
    // Unticked, the charge band stays on the page with its memos empty.
    if (Marcado(CB_Valores))
        ListaTaxasAviso();
}

// Follows the order of the page. The carrier captions go through Tr here, while those of the page
// are fixed in its constructor. The empty lines set the blocks apart.
void TF_Book_AvInstru::CorpoAviso()
{
    const aviso::Transportadora t = Transporte();
    LinhaCorpo(QString());
    LinhaCorpo(Tr(u"Transportadora"_s) + u":  "_s + t.razao);
    LinhaCorpo(Tr(u"Endereço"_s) + u":  "_s + t.endereco + u" "_s + t.cidade);
    LinhaCorpo(u"E-Mail:  "_s + t.email);
    LinhaCorpo(Tr(u"Fone"_s) + u":  "_s + t.fone);
    LinhaCorpo(session().constantes().EdLoc_CNPJ + u": "_s + t.cnpj);
    LinhaCorpo(u"REF.:  "_s + Master("Mat_NrDocForn"));
    LinhaCorpo(TextoDirecao());
    const TF_EndTextos textos;
    LinhaCorpo(QString());
    LinhaCorpo(textos.REd_Transporte_Texto_Pre);
    LinhasCampos();
    BlocosPartes();
    if (Marcado(CB_Valores))
        ListaTaxasAviso();
    LinhaCorpo(QString());
    LinhaCorpo(textos.REd_Transporte_Texto);
}

// The argument names the field just dealt with. Two names are acted on; after another field
// nothing is added.
void TF_Book_AvInstru::LinhasProprias(const QString& depoisDe)
{
    if (depoisDe == QLatin1String("CB_NrVol")) {
        LinhaCampo(1, Tr(u"Tipo de Carga"_s) + u":"_s,
                   aviso::TipoCargaLocal(Master("Mat_Carga"), session().constantes().EdLocPais));
        // The first vehicle by its key: the same one every time the
        // instruction is made.
        const QString tipo = session()
                                 .connection()
                                 .scalar(u"SELECT Vei_TipoNome from S_TruckVeiculo "
                                         u"LEFT OUTER JOIN S_Veiculo ON Tve_CodVeiculo = Vei_Codigo "
                                         u"where Tve_CodMaster = :pp1 ORDER BY Tve_Codigo"_s,
                                         {{u"pp1"_s, db::currentValue(session().truck().qyMaster, u"Mat_Codigo"_s).toInt()}})
                                 .toString();
        // A master without vehicles, or a vehicle whose type has no row, gives an empty name, and
        // then no line is written.
        if (!tipo.isEmpty())
            LinhaCampo(2, Tr(u"Unidade"_s) + u":"_s, tipo);
    } else if (depoisDe == QLatin1String("CB_Incoterm")) {
        // The containers and the goods close the field lines.
        EscreveContainers();
        if (Marcado(CB_DescrMerc))
            EscreveMercadorias();
    }
}

void TF_Book_AvInstru::EscreveContainers()
{
    // Pagina() is used only when the output is not e-mail, since the page exists while printing.
    // Number "A1" and type "T2" give the line "[A1 - T2]" in both shapes.
    const bool email = Saida == QLatin1String("email");
    if (!email)
        Pagina()->RL_Cntr->clear();
    db::Query q(&session().connection());
    q.SQL = QStringList{u"SELECT Ct_Tipo, Ct_Numero from S_Container"_s, u"where Ct_CodMaster = :ppMas"_s,
                        u"ORDER BY Ct_Tipo, Ct_Codigo"_s};
    q.paramByName(u"ppMas"_s).setAsInteger(db::currentValue(session().truck().qyMaster, u"Mat_Codigo"_s).toInt());
    for (q.open(); !q.eof(); q.next()) {
        const QString linha =
            u"["_s + q.fieldByName(u"Ct_Numero"_s).asString() + u" - "_s + q.fieldByName(u"Ct_Tipo"_s).asString() + u"]"_s;
        if (email)
            LinhaCorpo(linha);
        else
            Pagina()->RL_Cntr->add(linha);
    }
    q.close();
}

void TF_Book_AvInstru::EscreveMercadorias()
{
    const QStringList linhas = LeMercadorias();
    if (Saida == QLatin1String("email")) {
        // In the e-mail an item goes out as one text with its inner line breaks. On the page it is
        // split, so a description of two lines takes two lines of the memo.
        for (const QString& l : linhas)
            LinhaCorpo(l);
        return;
    }
    TF_Book_AvInstruPDF* pagina = Pagina();
    pagina->RLB_DetMerca->visible = !linhas.isEmpty();
    for (const QString& l : linhas)
        pagina->RLM_Merca->lines << l.split(u'\n');
}

// The recipient comes from the carrier's record, read anew, and is closed with a semicolon.
QString TF_Book_AvInstru::Destinatarios()
{
    return Transporte().email + u";"_s;
}

// Both arguments are ignored: a charge at rate 0 and one at 13 get the same mark.
QString TF_Book_AvInstru::MarcaIVA(const aviso::LinhaTaxa& linha, double iva) const
{
    (void)linha;
    (void)iva;
    return u"+ IVA"_s;
}

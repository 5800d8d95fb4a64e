#pragma once
// The shipping instruction to the carrier of a trucking master: the notice
// engine (TelaAviso) with the instruction's subject boxes, the goods box
// "Descrição da Mercadoria", the carrier block from its supplier record, the
// cargo type (in the installation's own words), the vehicle type, the
// master's containers and the goods of the house, the charges marked "+ IVA"
// without totals, and the carrier's address as the recipient. A sent
// instruction's history keeps the subject and recipients, not the body.
#include "processes/TelaAviso.h"

class QCheckBox;

// The instruction's page: the shared pieces plus the carrier block, the
// containers, the goods band and the headings over the party columns.
class TF_Book_AvInstruPDF : public aviso::LayoutAviso {
public:
    TF_Book_AvInstruPDF();

    report::Label* L_RazaoTra;
    report::Label* L_EndeTra;
    report::Label* L_EmailTra;
    report::Label* L_FoneTra;
    report::Label* L_CNPJTra;
    report::Label* L_RefTra;
    report::Memo* RL_Cntr;
    report::Band* RLB_DetMerca;
    report::Memo* RLM_Merca;
    report::Memo* RLM_TitCli;
    report::Memo* RLM_TitShip;
    report::Memo* RLM_TitCnee;
    report::Memo* RLM_CliDet;
    report::Memo* RLM_ShipDet;
    report::Memo* RLM_CneeDet;
};

namespace aviso {

// The cargo type as the installation calls it: the full and partial loads
// of a truck are "FTL" and "LTL" in Argentina and Bolivia.
QString TipoCargaLocal(const QString& carga, const QString& pais);

// The carrier of a master: its supplier record (empty when it has none).
struct Transportadora {
    QString razao, endereco, cidade, email, fone, cnpj;
    static Transportadora Le(int codigo);
};

} // namespace aviso

class TF_Book_AvInstru : public aviso::TelaAviso {
    Q_OBJECT
public:
    explicit TF_Book_AvInstru(QWidget* owner = nullptr);
    ~TF_Book_AvInstru() override;

    QCheckBox* CB_DescrMerc;
    QCheckBox* CB_ASS_RefHou;
    QCheckBox* CB_ASS_Shipper;

protected:
    std::unique_ptr<aviso::LayoutAviso> CriaLayout() override;
    void MontaAviso(aviso::LayoutAviso& layout) override;
    void CorpoAviso() override;
    QString Destinatarios() override;
    QString MarcaIVA(const aviso::LinhaTaxa& linha, double iva) const override;
    void AbreAviso() override;
    void LinhasProprias(const QString& depoisDe) override;

private:
    // The goods lines "Item: <n>  <description>" of the house's items that
    // have a description, in item order.
    static QStringList LeMercadorias();
    void EscreveContainers();
    void EscreveMercadorias();
    static aviso::Transportadora Transporte();
    // The page being filled (print mode).
    TF_Book_AvInstruPDF* Pagina() const { return static_cast<TF_Book_AvInstruPDF*>(Layout()); }
};

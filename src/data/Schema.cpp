#include "Schema.h"

#include "platform/db/Layout.h"

void declareSchema(db::Catalog& catalog)
{
    // Each data module adds its own layouts here as it is built.
    (void)catalog;
}

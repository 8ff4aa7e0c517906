// The property page of a kind with a schema: its rows made from the schema's settings,
// grouped as the schema says, between the kind's title and its description. A language
// switch looks the captions up again by their keys; the rows and their accessors stay.
#pragma once

#include <QString>
#include <string>

class TSchema;
class TEEListing;

// The text declared under key in the current language; empty when none is declared.
QString SchemaText(const std::string& key);

// Builds the page named as the schema, or gives an existing one the captions of the
// current language.
TEEListing* BuildSchemaPage(const TSchema& schema);

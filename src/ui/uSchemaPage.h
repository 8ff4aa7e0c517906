// SPDX-License-Identifier: GPL-3.0-or-later
// The property page of a kind with a schema: its rows made from the schema's settings,
// grouped as the schema says, between the kind's title and its description. A language
// switch looks the captions up again by their keys; the rows and their accessors stay.
#pragma once

#include "project/uFileLoaderAccessors.h"

#include <QString>
#include <functional>
#include <string>
#include <vector>

class QWidget;
class TSchema;
class TEEListing;
class TEEEintrag;

// The text declared under key in the current language; empty when none is declared.
QString SchemaText(const std::string& key);

// Builds the page named as the schema, or gives an existing one the captions of the
// current language.
TEEListing* BuildSchemaPage(const TSchema& schema);

// The title and the setting rows of a schema for a page outside the property editor: made
// in holder, in the page's order, each acting on the object that target gives. Captions
// takes the captions of the current language.
struct TSchemaRows {
    std::vector<TEEEintrag*> Rows;
    std::vector<std::function<void()>> Captions;
};
TSchemaRows BuildSchemaRows(const TSchema& schema, QWidget* holder,
                            std::function<TFLTarget*()> target);

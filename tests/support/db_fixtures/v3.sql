CREATE TABLE tenant (id TEXT, domain TEXT, company_name_ar TEXT, company_name_en TEXT, company_domain TEXT,
  telephone_no TEXT, secondary_color TEXT, primary_color TEXT, gradient_start_color TEXT, gradient_end_color TEXT,
  logo_ar_path TEXT, logo_ar_local_path TEXT, logo_square_path TEXT, logo_square_local_path TEXT, logo_en_path TEXT,
  logo_en_local_path TEXT, is_user_device INTEGER NOT NULL DEFAULT 0);
CREATE TABLE location (id INTEGER NOT NULL DEFAULT 1 PRIMARY KEY, location_id INTEGER NOT NULL, name_ar TEXT NOT NULL,
  name_en TEXT NOT NULL, store_code TEXT, telephone TEXT, city_id INTEGER, latitude REAL, longitude REAL,
  district_id INTEGER, street_id INTEGER, is_active INTEGER NOT NULL, type TEXT, code TEXT NOT NULL, location_token TEXT);
CREATE TABLE user (id INTEGER PRIMARY KEY, user_id INTEGER, name TEXT, email TEXT, phone_number TEXT,
  active_tenant TEXT, token TEXT, is_location_user INTEGER);
CREATE TABLE permision (id INTEGER PRIMARY KEY, name TEXT);
INSERT INTO tenant VALUES ('acme', 'acme.io', 'أكمي', 'Acme', 'acme.io', '0100', '#1', '#2', '#3', '#4', 'ar.png',
  '/tmp/ar.png', NULL, '/tmp/sq.png', 'en.png', '/tmp/en.png', 0);
INSERT INTO location (location_id, name_ar, name_en, is_active, code) VALUES (5, 'فرع', 'Branch', 1, 'B5');
INSERT INTO user VALUES (1, 10, 'Store account', 'store@acme.io', NULL, 'acme', 'store-token', 1);
INSERT INTO user VALUES (2, 11, 'Sara', 'sara@acme.io', '050', 'acme', 'user-token', 0);
INSERT INTO user VALUES (3, 12, 'Omar', NULL, NULL, 'acme', 'other-token', 0);
INSERT INTO permision (name) VALUES ('view tasks');
PRAGMA user_version = 3;

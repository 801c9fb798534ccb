-- base: v26
ALTER TABLE tenant DROP COLUMN can_change_location;
INSERT INTO user (id, user_id, name) VALUES (2, 8, 'Second');
PRAGMA user_version = 27;
